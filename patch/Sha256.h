// The SHA-256 of a file's bytes, by which a patch knows the files it
// replaces. The hashing is the system's own (digest/Digests.h).
#ifndef D88EXTRACT_PATCH_SHA256_H
#define D88EXTRACT_PATCH_SHA256_H

#include "HandedFiles.h"
#include "Patch.h"

#include <string>

namespace patch {

// 64 lowercase hex digits, as sha256sum prints them.
std::string sha256Hex(const uint8_t* bytes, size_t size);
std::string sha256Hex(const repack::Bytes& bytes);

// A hash in those digits, and back: false where text is not 64 of them.
std::string hexOf(const Sha256& hash);
bool fromHex(const std::string& text, Sha256& hash);

}  // namespace patch

#endif
