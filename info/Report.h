// d88info's report on one D88 file, as text for people, as one JSON document
// for scripts, or both.
#ifndef D88EXTRACT_INFO_REPORT_H
#define D88EXTRACT_INFO_REPORT_H

#include "Examine.h"
#include "Fingerprint.h"

#include <cstdio>

namespace info {

struct ReportOptions {
    bool tracks = false;
    // The sums of the file and of each image, and the title fingerprint
    // (Sums.h, Fingerprint.h); off where a report must stay as it was
    // without them (the fuzz target's).
    bool sums = true;
};

// Where the report goes: as text for people, as one JSON document for
// scripts, or both, each written from the one examination of the file. A
// null stream leaves its form out.
struct ReportStreams {
    std::FILE* text;
    std::FILE* json;
};

// The file's place in a set of several: its number, and the set's files
// that the fingerprint of the whole set covers, where what d88extract would
// write of this file is added (with sums on). Null for a file alone.
struct SetPlace {
    int file;
    TitleFiles* setFiles;
};

// Inspects every image of the open disk and writes the report in each form
// asked for; returns the exit status: 0 every table reads and lists files
// that are all complete, 1 no D88 image in the file, or it is not a D88 file
// (said once on standard error, and the report is still written), 2
// something would be lost or a disk is not the title's. verdict is what the
// file holds; the JSON object is written without its line end. With sums
// on, the report gives the file's own fingerprint, and place (if given)
// gathers its files for the set's.
int reportFile(D88File& disk, const char* path, const ReportOptions& options, const ReportStreams& streams,
               const SetPlace& place, FileVerdict& verdict);

// A JSON string: control characters, quotes and backslashes escaped, every
// other byte as it is (disk names arrive escaped already, paths as given).
void jsonString(std::FILE* out, const char* text);

// The report on one file as d88info writes it for one file alone.
int writeReport(D88File& disk, const char* path, const ReportOptions& options, const ReportStreams& streams);

}  // namespace info

#endif
