// A file's bytes in memory that nothing fills before they are read in
// (FreshPages.h), held without the C++ run-time library's containers.
#ifndef D88EXTRACT_FILEIO_FILEBYTES_H
#define D88EXTRACT_FILEIO_FILEBYTES_H

#include <cstddef>
#include <cstdint>

namespace fileio {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

    // Room for size bytes (at least one, so that data() is an address even
    // for an empty file), replacing any held before; false when there is none.
    bool allocate(size_t size);

private:
    void release();

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace fileio

#endif
