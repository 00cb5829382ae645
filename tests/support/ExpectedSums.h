// The sums d88info must report, computed here with zlib and nettle
// themselves: CRC-32, SHA-1 and SHA-256 in lowercase hex, and the title
// fingerprint of the files of one folder as d88info(1) defines it.
#ifndef D88EXTRACT_TESTS_EXPECTEDSUMS_H
#define D88EXTRACT_TESTS_EXPECTEDSUMS_H

#include "D88Builder.h"

#include <map>
#include <string>

namespace testing_support {

struct ExpectedSums {
    std::string crc32, sha1, sha256;
};

ExpectedSums expectedSums(const d88::Bytes& bytes);

// The three lines of the text report ("  crc32      ...").
std::string sumsLines(const d88::Bytes& bytes);

// For each file, in byte order of names: name, LF, length in decimal, LF,
// bytes; all of it hashed with SHA-256.
std::string expectedFingerprint(const std::map<std::string, d88::Bytes>& folder);

}  // namespace testing_support

#endif
