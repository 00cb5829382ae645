#include "FileBytes.h"

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>

namespace fileio {

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
    if (mapped_ > 0)
        munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

bool FileBytes::allocate(size_t size)
{
    release();
    // Whole huge pages: the kernel puts one only where the mapping covers
    // all of its 2 MiB, so a file just under that size would get none.
    constexpr size_t hugePage = size_t{2} << 20;
    const size_t wanted = std::max<size_t>(size, 1);
    const size_t room = wanted >= hugePage / 2 && wanted <= SIZE_MAX - hugePage ? (wanted + hugePage - 1) & ~(hugePage - 1)
                                                                                 : wanted;
    void* memory = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    // Advice only: fewer page faults where the kernel keeps huge pages.
    madvise(memory, room, MADV_HUGEPAGE);
#endif
    data_ = static_cast<uint8_t*>(memory);
    mapped_ = room;
    size_ = size;
    return true;
}

}  // namespace fileio
