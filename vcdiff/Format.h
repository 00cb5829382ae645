// The fixed bytes and flag bits of a delta's header and windows.
#ifndef D88EXTRACT_VCDIFF_FORMAT_H
#define D88EXTRACT_VCDIFF_FORMAT_H

#include <cstdint>

namespace vcdiff {

// "VCD" with the high bits set, then version 0.
constexpr std::uint8_t magic[4] = {0xD6, 0xC3, 0xC4, 0x00};

// Header indicator.
constexpr std::uint8_t headerSecondaryCompression = 0x01;  // VCD_DECOMPRESS
constexpr std::uint8_t headerCodeTable = 0x02;             // VCD_CODETABLE
constexpr std::uint8_t headerApplicationData = 0x04;       // xdelta3's VCD_APPHEADER

// Window indicator.
constexpr std::uint8_t windowFromSource = 0x01;  // VCD_SOURCE: a segment of the original
constexpr std::uint8_t windowFromTarget = 0x02;  // VCD_TARGET: a segment already rebuilt
constexpr std::uint8_t windowChecksum = 0x04;    // xdelta3's VCD_ADLER32 of the window's bytes

constexpr int checksumSize = 4;

}  // namespace vcdiff

#endif
