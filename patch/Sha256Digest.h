// The 32 bytes of a SHA-256 digest, from the system's own hashing: one of
// Sha256Nettle.cpp, Sha256BCrypt.cpp (Windows), Sha256Web.cpp (the page).
#ifndef D88EXTRACT_PATCH_SHA256DIGEST_H
#define D88EXTRACT_PATCH_SHA256DIGEST_H

#include <cstddef>
#include <cstdint>

namespace patch {

constexpr size_t digestSize = 32;

void sha256Digest(const uint8_t* bytes, size_t size, uint8_t (&digest)[digestSize]);

}  // namespace patch

#endif
