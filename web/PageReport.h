// The report part of the page as one document for the chosen D88 files:
// what d88info finds, judged by its rules and worded for the page, with
// what d88extract did and the names of the page's downloads.
#ifndef D88EXTRACT_WEB_PAGEREPORT_H
#define D88EXTRACT_WEB_PAGEREPORT_H

#include "ChosenFiles.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace web {

// {status, noImage, zipName, zipNote, canZip, files: [{name, outName,
// patchedName, imageCount, meta, titleDisks, stop, extractStatus, images:
// [...]}]}: extractStatuses holds d88extract's exit status for each chosen
// file, writtenFiles the number of files it wrote into FILES from those that
// hold disks of the title (titleDisks; the others' files are not offered).
// Whether the page offers the files d88extract writes from file: not when
// d88extract reads every table of it and none lists a file (another
// system's disks, blank ones), nor when it holds no image.
bool offersFiles(const ChosenFile& file);

nlohmann::json pageReport(const ChosenFiles& chosen, const std::vector<int>& extractStatuses, int writtenFiles);

}  // namespace web

#endif
