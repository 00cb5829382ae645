// d88info's report, as text for people or as one JSON document for scripts.
#ifndef D88EXTRACT_INFO_REPORT_H
#define D88EXTRACT_INFO_REPORT_H

#include "Examine.h"

namespace info {

struct ReportOptions {
    bool json = false;
    bool tracks = false;
};

// Inspects every image of the open disk and writes the report; returns the
// exit status (0 every file complete, 2 anything lost).
int writeReport(D88File& disk, const char* path, const ReportOptions& options);

}  // namespace info

#endif
