// d88info on FILE.d88...: each file's report in turn and, for several, what
// the set holds of the title's disks A..E: in which file and image, which
// it lacks, which it holds more than once, and the files that hold none.
#ifndef D88EXTRACT_INFO_SETREPORT_H
#define D88EXTRACT_INFO_SETREPORT_H

#include "Report.h"

namespace info {

// The most files one command line reports on.
constexpr int maxFiles = 256;

// Returns the worst of the files' exit statuses (Report.h), 1 (a file that
// cannot be opened, or holds no D88 image) above 2 (damage) above 0. With
// one file the report is that file's alone, as writeReport writes it. The
// report is written to standard output, as JSON or as text.
int reportFiles(const char* const* paths, int count, const ReportOptions& options, bool json);

}  // namespace info

#endif
