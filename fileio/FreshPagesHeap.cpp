/*
 * Serves every size from malloc(), asking for 1 byte instead of 0, since malloc(0) may return
 * null.
 */
#include "FreshPages.h"

#include <algorithm>
#include <cstdlib>

namespace fileio {

void* freshPages(size_t size)
{
    return std::malloc(std::max<size_t>(size, 1));
}

void releasePages(void* pages, size_t)
{
    std::free(pages);
}

}  // namespace fileio
