// Why the Win32 call that failed last failed, for the layer's Win32 files.
#ifndef D88EXTRACT_FILEIO_WIN32REASON_H
#define D88EXTRACT_FILEIO_WIN32REASON_H

#include <string>

namespace fileio::sys {

// The system's message in English, as the tools talk, without its line end
// ("Windows error N" where there is none).
std::string win32Reason();

}  // namespace fileio::sys

#endif
