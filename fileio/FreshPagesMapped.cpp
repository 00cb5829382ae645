#include "FreshPages.h"

#include <algorithm>
#include <cstdlib>

#include <sys/mman.h>

namespace fileio {

namespace {

constexpr size_t hugePage = size_t{2} << 20;
// Below this the heap serves: a mapping of its own costs a system call
// each way, and small buffers come and go often.
constexpr size_t smallest = size_t{256} << 10;

bool mapped(size_t size)
{
    return size >= smallest;
}

// Whole huge pages: the kernel puts one only where the mapping covers all
// of its 2 MiB, so a file just under that size would get none.
size_t mappingOf(size_t size)
{
    return size >= hugePage / 2 && size <= SIZE_MAX - hugePage ? (size + hugePage - 1) & ~(hugePage - 1) : size;
}

}  // namespace

void* freshPages(size_t size)
{
    if (!mapped(size))
        return std::malloc(std::max<size_t>(size, 1));
    const size_t room = mappingOf(size);
    void* memory = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Advice only: fewer page faults where the kernel keeps huge pages.
    madvise(memory, room, MADV_HUGEPAGE);
#endif
    return memory;
}

void releasePages(void* pages, size_t size)
{
    if (!mapped(size))
        std::free(pages);
    else if (pages != nullptr)
        munmap(pages, mappingOf(size));
}

}  // namespace fileio
