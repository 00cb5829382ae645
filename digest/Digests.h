// The sums of bytes that dump lists publish (CRC-32, SHA-1, SHA-256) and the
// SHA-256 by which a patch knows its files: CRC-32 from zlib, the hashes
// from the system's own hashing, nettle or BCrypt on Windows. Fed in pieces,
// so that a file is hashed through a buffer of the caller's; nothing is
// allocated here and nothing throws. The page's module has SHA-256 of whole
// bytes alone (js-sha256, HashWeb.cpp): none of its reports gives sums, and
// the pieces below are not built for it.
#ifndef D88EXTRACT_DIGEST_DIGESTS_H
#define D88EXTRACT_DIGEST_DIGESTS_H

#include <cstddef>
#include <cstdint>

namespace digest {

constexpr size_t sha1Size = 20;
constexpr size_t sha256Size = 32;

// The SHA-256 of size bytes at bytes: on every build, the page's too.
void sha256(const uint8_t* bytes, size_t size, uint8_t (&digest)[sha256Size]);

// Lowercase hex, as crc32, sha1sum and sha256sum print sums.
struct Hex {
    char text[2 * sha256Size + 1];
};
Hex hex(const uint8_t* bytes, size_t size);  // size at most sha256Size
Hex hexCrc32(uint32_t crc);                  // 8 digits, most significant first

enum class Algorithm { sha1, sha256 };

// One hash, fed in pieces; finish gives the digest once.
class Hash {
public:
    explicit Hash(Algorithm algorithm);
    ~Hash();
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    void add(const uint8_t* bytes, size_t size);
    // Writes the digest, sha1Size or sha256Size bytes, into out.
    void finish(uint8_t* out);

private:
    Algorithm algorithm_;
    // The back end's state: nettle's context, or BCrypt's handles.
    alignas(16) unsigned char state_[128];
};

// The three sums of the same bytes, fed in pieces.
struct SumValues {
    uint32_t crc32;
    uint8_t sha1[sha1Size];
    uint8_t sha256[sha256Size];
};

class Sums {
public:
    void add(const uint8_t* bytes, size_t size);
    void finish(SumValues& values);

private:
    uint32_t crc32_ = 0;  // zlib's CRC-32 of no bytes
    Hash sha1_{Algorithm::sha1};
    Hash sha256_{Algorithm::sha256};
};

}  // namespace digest

#endif
