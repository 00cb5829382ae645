// Why the C library call that failed last failed, in the C library's words
// (strerror of errno). Allocation-free: the extractor and d88info use it.
#ifndef D88EXTRACT_FILEIO_SYSTEMREASON_H
#define D88EXTRACT_FILEIO_SYSTEMREASON_H

namespace fileio {

const char* systemReason();

// The words for one error number.
const char* systemReason(int error);

// The layer's own error number, beside the system's: an input that is no
// regular file (nor folder), such as a pipe or a device, which the tools
// never read, lest they wait on it for ever.
constexpr int notRegularFile = 0x7f00;

}  // namespace fileio

#endif
