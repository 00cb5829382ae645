/*
 * Reads a file back in chunks of 65536 bytes and compares each with the matching part of the
 * caller's bytes, stopping at the first read error or difference.
 */
#include "ReadBack.h"

#include "System.h"
#include "SystemReason.h"

#include <cstring>

namespace fileio {

namespace {

// One chunk of a file read back, small enough to stay in the caches.
uint8_t readBackChunk[1 << 16];

}  // namespace

ReadBack compareWithFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& reason)
{
    const int file = sys::openOrSay(path.c_str(), reason);
    if (file < 0)
        return ReadBack::unreadable;
    ReadBack result = ReadBack::same;
    size_t compared = 0;
    for (;;) {
        const long long got = sys::readFully(file, readBackChunk, sizeof readBackChunk);
        if (got < 0) {
            reason = systemReason();
            result = ReadBack::unreadable;
            break;
        }
        const size_t length = static_cast<size_t>(got);
        // compared never exceeds size, so the subtraction cannot wrap. Testing the length first
        // keeps memcmp inside bytes when the file is the longer one.
        if (length > size - compared || (length > 0 && std::memcmp(readBackChunk, bytes + compared, length) != 0)) {
            result = ReadBack::differs;
            break;
        }
        compared += length;
        // A short chunk ends the file. With a size of exactly 65536 the first chunk is full, so a
        // second read has to give 0.
        if (length < sizeof readBackChunk) {
            if (compared != size)
                result = ReadBack::differs;
            break;
        }
    }
    sys::closeFile(file);
    return result;
}

}  // namespace fileio
