// A patch as the page is given it: the entries of its ZIP, or the files of
// a dropped folder, by their paths ("patch/patch.json", "patch/FILES/B02"),
// read as a patch folder's contents, as d88patch reads the folder.
#ifndef D88EXTRACT_WEB_PATCHENTRIES_H
#define D88EXTRACT_WEB_PATCHENTRIES_H

#include "Patch.h"

#include <map>
#include <string>

namespace web {

// Paths with "/" between their parts; one that ends in "/" is a folder (a
// ZIP's entry for it). The patch folder is the top, where patch.json or
// FILES stands there, else the one folder all entries are in. As d88patch
// reads a patch folder: patch.json, the files of FILES/ (folders in it are
// listed as not files), nothing else beside them; dot files, and the
// __MACOSX/ folder that macOS adds to its ZIP files, are left out.
patch::PatchContents patchContentsOf(const std::map<std::string, repack::Bytes>& entries);

}  // namespace web

#endif
