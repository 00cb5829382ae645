#include "Sha256.h"

#include "Digests.h"

namespace patch {

std::string sha256Hex(const repack::Bytes& bytes)
{
    uint8_t digest[digest::sha256Size];
    digest::sha256(bytes.data(), bytes.size(), digest);
    return digest::hex(digest, sizeof digest).text;
}

}  // namespace patch
