/*
 * Computes checksums of byte strings with zlib and nettle and formats them for comparison with a
 * tool's report. One function computes all three sums, and both the report lines and the
 * fingerprint are built on it.
 */
#include "ExpectedSums.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>
#include <zlib.h>

#include <cstdio>

namespace testing_support {

namespace {

std::string hex(const uint8_t* bytes, size_t size)
{
    std::string text;
    // Two digits and the terminating null.
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

}  // namespace

ExpectedSums expectedSums(const d88::Bytes& bytes)
{
    // Eight digits and the null; %08lx keeps leading zeros.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    sha1_ctx sha1;
    sha1_init(&sha1);
    sha1_update(&sha1, bytes.size(), bytes.data());
    uint8_t sha1Digest[SHA1_DIGEST_SIZE];
    sha1_digest(&sha1, sizeof sha1Digest, sha1Digest);
    sha256_ctx sha256;
    sha256_init(&sha256);
    sha256_update(&sha256, bytes.size(), bytes.data());
    uint8_t sha256Digest[SHA256_DIGEST_SIZE];
    sha256_digest(&sha256, sizeof sha256Digest, sha256Digest);
    return {crc, hex(sha1Digest, sizeof sha1Digest), hex(sha256Digest, sizeof sha256Digest)};
}

std::string sumsLines(const d88::Bytes& bytes)
{
    const ExpectedSums sums = expectedSums(bytes);
    return "  crc32      " + sums.crc32 + "\n  sha1       " + sums.sha1 + "\n  sha256     " + sums.sha256 + "\n";
}

std::string expectedFingerprint(const std::map<std::string, d88::Bytes>& folder)
{
    // A file "A" of two bytes adds "A", LF, "2", LF and its bytes. Nothing follows the bytes,
    // since the length tells where they end.
    d88::Bytes all;
    for (const auto& [name, bytes] : folder) {  // std::map: byte order of names
        const std::string heading = name + "\n" + std::to_string(bytes.size()) + "\n";
        all.insert(all.end(), heading.begin(), heading.end());
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return expectedSums(all).sha256;
}

}  // namespace testing_support
