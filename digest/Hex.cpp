/*
 * Turns bytes into hex text returned by value, a CRC first being split into its four bytes.
 */
#include "Digests.h"

namespace digest {

namespace {

constexpr char digits[] = "0123456789abcdef";

}  // namespace

Hex hex(const uint8_t* bytes, size_t size)
{
    // Zeroing ends the text: 4 bytes fill text[0..7], and text[8] stays 0.
    Hex out{};
    for (size_t i = 0; i < size && i < sha256Size; ++i) {
        out.text[2 * i] = digits[bytes[i] >> 4];
        out.text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

Hex hexCrc32(uint32_t crc)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                              static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    return hex(bytes, sizeof bytes);
}

}  // namespace digest
