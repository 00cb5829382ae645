// Memory for a whole file's bytes that nothing fills before they are read
// in: on Linux, for a large file, fresh pages straight from the kernel, huge
// ones where it offers them (FreshPagesMapped.cpp); elsewhere, and for small
// sizes, uninitialised heap memory (FreshPagesHeap.cpp). A zero-filled
// buffer would touch every page once more before the read fills it, and
// each first touch of a small page costs a fault.
#ifndef D88EXTRACT_FILEIO_FRESHPAGES_H
#define D88EXTRACT_FILEIO_FRESHPAGES_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace fileio {

// Room for size bytes (at least one); nullptr when there is none. The
// same size gives it back.
void* freshPages(size_t size);
void releasePages(void* pages, size_t size);

// A vector's allocator on fresh pages, whose resize leaves new elements
// uninitialised, for bytes that a read or a copy fills at once.
template <typename T>
struct FreshPagesAllocator {
    using value_type = T;

    FreshPagesAllocator() = default;
    template <typename U>
    FreshPagesAllocator(const FreshPagesAllocator<U>&) {}

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        void* pages = freshPages(count * sizeof(T));
        if (pages == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(pages);
    }
    void deallocate(T* pages, size_t count) { releasePages(pages, count * sizeof(T)); }

    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const FreshPagesAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const FreshPagesAllocator<U>&) const { return false; }
};

// A whole file's bytes, such as a D88 file read in.
using FreshBytes = std::vector<uint8_t, FreshPagesAllocator<uint8_t>>;

}  // namespace fileio

#endif
