#include "Adler32.h"

namespace vcdiff {

std::uint32_t adler32(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::uint32_t modulus = 65521;
    // The most bytes whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t block = 5552;
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    while (size > 0) {
        const std::size_t count = size < block ? size : block;
        for (std::size_t i = 0; i < count; ++i) {
            low += bytes[i];
            high += low;
        }
        low %= modulus;
        high %= modulus;
        bytes += count;
        size -= count;
    }
    return (high << 16) | low;
}

}  // namespace vcdiff
