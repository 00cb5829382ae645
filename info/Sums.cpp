/*
 * Reads a range of bytes from an open D88 file through one shared buffer, feeds each piece to
 * running digests, and writes the results as text lines or JSON members.
 */
#include "Sums.h"

#include <cstdio>

namespace info {

namespace {

uint8_t chunk[65536];

}  // namespace

Sums sumsOf(D88File& disk, int64_t begin, int64_t end)
{
    Sums sums{true, {}};
    digest::Sums running;
    for (int64_t at = begin; at < end;) {
        // Compared in 64 bits before narrowing, so a long range cannot overflow. A range of
        // 100,000 bytes is read as 65,536 and then 34,464.
        const int32_t want = end - at < static_cast<int64_t>(sizeof chunk) ? static_cast<int32_t>(end - at)
                                                                           : static_cast<int32_t>(sizeof chunk);
        const int32_t got = disk.readBytes(at, chunk, want);
        // A short read ends the loop. The values are still finished below but cover only part of
        // the range, so both writers look at read first.
        if (got != want) {
            sums.read = false;
            break;
        }
        running.add(chunk, static_cast<size_t>(got));
        at += got;
    }
    running.finish(sums.values);
    return sums;
}

int64_t imageEnd(const ImageReport& image, int64_t fileSize)
{
    if (image.diskSize <= 0)
        return fileSize;
    // Widened before adding, since offset and size together may pass 32 bits. An image at 1,000
    // with size 5,000 in a file of 4,000 bytes ends at 4,000.
    const int64_t end = static_cast<int64_t>(image.offset) + image.diskSize;
    return end < fileSize ? end : fileSize;
}

void textSums(std::FILE* out, const Sums& sums)
{
    if (!sums.read) {
        std::fputs("  sums       none: not every byte could be read (2 GiB or more)\n", out);
        return;
    }
    std::fprintf(out, "  crc32      %s\n", digest::hexCrc32(sums.values.crc32).text);
    std::fprintf(out, "  sha1       %s\n", digest::hex(sums.values.sha1, sizeof sums.values.sha1).text);
    std::fprintf(out, "  sha256     %s\n", digest::hex(sums.values.sha256, sizeof sums.values.sha256).text);
}

void jsonSums(std::FILE* out, const Sums& sums)
{
    if (!sums.read) {
        std::fputs("\"crc32\": null, \"sha1\": null, \"sha256\": null", out);
        return;
    }
    std::fprintf(out, "\"crc32\": \"%s\", \"sha1\": \"%s\", \"sha256\": \"%s\"",
                 digest::hexCrc32(sums.values.crc32).text, digest::hex(sums.values.sha1, sizeof sums.values.sha1).text,
                 digest::hex(sums.values.sha256, sizeof sums.values.sha256).text);
}

}  // namespace info
