// Adler-32 (RFC 1950), the checksum xdelta3 keeps of a window's bytes.
#ifndef D88EXTRACT_VCDIFF_ADLER32_H
#define D88EXTRACT_VCDIFF_ADLER32_H

#include <cstddef>
#include <cstdint>

namespace vcdiff {

std::uint32_t adler32(const std::uint8_t* bytes, std::size_t size);

}  // namespace vcdiff

#endif
