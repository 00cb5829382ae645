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
    // branch on each would be mispredicted for every other one. A digit's
    // value is its low four bits, plus 9 for a letter (bit 6 set).
    bool hex = true;
    const auto valueOf = [&hex](char c) {
        const auto byte = static_cast<unsigned char>(c);
        hex &= (static_cast<unsigned char>(byte - '0') < 10) | (static_cast<unsigned char>(byte - 'a') < 6);
        return static_cast<unsigned>((byte & 0x0F) + 9 * (byte >> 6));
    };
    for (size_t i = 0; i < hash.size(); ++i)
        hash[i] = static_cast<uint8_t>(valueOf(text[2 * i]) << 4 | valueOf(text[2 * i + 1]));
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
