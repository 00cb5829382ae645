// Why the C library call that failed last failed, in the C library's words
// (strerror of errno). Allocation-free: the extractor and d88info use it.
#ifndef D88EXTRACT_FILEIO_SYSTEMREASON_H
#define D88EXTRACT_FILEIO_SYSTEMREASON_H

namespace fileio {

const char* systemReason();

// The words for one error number.
const char* systemReason(int error);

}  // namespace fileio

#endif
