#include "Sha256.h"

#include "Digests.h"

namespace patch {

namespace {

void hashOf(const uint8_t* bytes, size_t size, Sha256& hash)
{
    uint8_t digest[digest::sha256Size];
    digest::sha256(bytes, size, digest);
    std::copy(digest, digest + sizeof digest, hash.begin());
}

}  // namespace

std::string sha256Hex(const uint8_t* bytes, size_t size)
{
    Sha256 hash;
    hashOf(bytes, size, hash);
    return hexOf(hash);
}

std::string sha256Hex(const repack::Bytes& bytes)
{
    return sha256Hex(bytes.data(), bytes.size());
}

std::string hexOf(const Sha256& hash)
{
    static_assert(sizeof(Sha256) == digest::sha256Size, "a SHA-256 is 32 bytes");
    return digest::hex(hash.data(), hash.size()).text;
}

bool fromHex(const std::string& text, Sha256& hash)
{
    if (text.size() != 2 * hash.size())
        return false;
    // Without a branch per digit: the digits of a hash are random, and a
    // branch on each would be mispredicted for every other one.
    bool hex = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto digit = static_cast<unsigned char>(text[i] - '0');
        const auto letter = static_cast<unsigned char>(text[i] - 'a');
        hex &= (digit < 10) | (letter < 6);
        const unsigned value = digit < 10 ? digit : letter + 10u;
        hash[i / 2] = static_cast<uint8_t>(i % 2 == 0 ? value << 4 : hash[i / 2] | (value & 0x0F));
    }
    return hex;
}

Digest digestOf(const uint8_t* bytes, size_t size)
{
    Digest digest;
    digest.size = size;
    hashOf(bytes, size, digest.sha256);
    return digest;
}

Digest digestOf(const Bytes& bytes)
{
    return digestOf(bytes.data(), bytes.size());
}

}  // namespace patch
