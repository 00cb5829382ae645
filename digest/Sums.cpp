// CRC-32 from zlib beside the two hashes.
#include "Digests.h"

#include <zlib.h>

namespace digest {

void Sums::add(const uint8_t* bytes, size_t size)
{
    // zlib takes an unsigned int of bytes at a time.
    constexpr size_t chunk = 1u << 30;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t length = size - at < chunk ? size - at : chunk;
        crc32_ = static_cast<uint32_t>(crc32(crc32_, bytes + at, static_cast<uInt>(length)));
    }
    sha1_.add(bytes, size);
    sha256_.add(bytes, size);
}

void Sums::finish(SumValues& values)
{
    values.crc32 = crc32_;
    sha1_.finish(values.sha1);
    sha256_.finish(values.sha256);
}

}  // namespace digest
