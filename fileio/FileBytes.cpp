/*
 * Holds a file's bytes in pages from freshPages(), replacing old ones before new ones are asked
 * for.
 */
#include "FileBytes.h"

#include "FreshPages.h"

#include <algorithm>

namespace fileio {

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
    // An empty file still took 1 byte, so size_ 0 must give back 1.
    if (data_ != nullptr)
        releasePages(data_, std::max<size_t>(size_, 1));
    data_ = nullptr;
    size_ = 0;
}

bool FileBytes::allocate(size_t size)
{
    release();
    data_ = static_cast<uint8_t*>(freshPages(std::max<size_t>(size, 1)));
    if (data_ == nullptr)
        return false;
    size_ = size;
    return true;
}

}  // namespace fileio
