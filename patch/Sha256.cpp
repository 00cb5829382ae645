#include "Sha256.h"

#include "Digests.h"
#include "Patch.h"

namespace patch {

std::string sha256Hex(const uint8_t* bytes, size_t size)
{
    uint8_t digest[digest::sha256Size];
    digest::sha256(bytes, size, digest);
    return digest::hex(digest, sizeof digest).text;
}

std::string sha256Hex(const repack::Bytes& bytes)
{
    return sha256Hex(bytes.data(), bytes.size());
}

Digest digestOf(const uint8_t* bytes, size_t size)
{
    return {size, sha256Hex(bytes, size)};
}

Digest digestOf(const Bytes& bytes)
{
    return digestOf(bytes.data(), bytes.size());
}

}  // namespace patch
