// A written file read back and compared with the bytes meant for it.
#ifndef D88EXTRACT_FILEIO_READBACK_H
#define D88EXTRACT_FILEIO_READBACK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fileio {

enum class ReadBack { same, differs, unreadable };

// Reads the file at path back in chunks and compares it with size bytes:
// no second copy of them is made.
ReadBack compareWithFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& reason);

}  // namespace fileio

#endif
