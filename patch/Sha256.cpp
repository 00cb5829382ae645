#include "Sha256.h"

#include "Sha256Digest.h"

namespace patch {

std::string sha256Hex(const repack::Bytes& bytes)
{
    uint8_t digest[digestSize];
    sha256Digest(bytes.data(), bytes.size(), digest);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace patch
