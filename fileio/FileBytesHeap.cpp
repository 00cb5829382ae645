/*
 * Keeps a file's bytes in an uninitialised heap array; allocate() frees the old one first, so a
 * failure leaves nothing held.
 */
#include "FileBytes.h"

#include <algorithm>
#include <new>

namespace fileio {

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
    delete[] data_;
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

bool FileBytes::allocate(size_t size)
{
    release();
    data_ = new (std::nothrow) uint8_t[std::max<size_t>(size, 1)];
    if (data_ == nullptr)
        return false;
    size_ = size;
    return true;
}

}  // namespace fileio
