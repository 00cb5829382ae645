// Builds D88 disk image files byte for byte, for tests and developer tools.
//
//   d88::Image image;
//   image.name = "GAME";
//   image.tracks[0] = d88::Track::uniform(0, 0, 16, 1, 0xE5);  // 16 sectors of 256 bytes
//   std::vector<uint8_t> bytes = d88::build({image});
//
// Every field the format has can be set, including values a sound image
// never holds: a record's sector count and data length are taken from the
// track unless given, a track's offset and the disk size are computed unless
// given. Cut a file short with cutShort().
#ifndef D88EXTRACT_D88BUILDER_D88BUILDER_H
#define D88EXTRACT_D88BUILDER_D88BUILDER_H

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace d88 {

using Bytes = std::vector<uint8_t>;

struct Sector {
    uint8_t c = 0, h = 0, r = 1, n = 1;
    Bytes data;
    std::optional<uint16_t> count;       // default: number of records in the track
    std::optional<uint16_t> dataLength;  // default: data.size()
    uint8_t density = 0;
    uint8_t deleted = 0;
    uint8_t status = 0;
    std::array<uint8_t, 5> reserved{};

    static Sector make(int c, int h, int r, int n, Bytes data);
};

struct Track {
    std::vector<Sector> sectors;

    // sectorCount sectors numbered from firstR with ID (c, h, r, n), each
    // 128 << n bytes of fill.
    static Track uniform(int c, int h, int sectorCount, int n, uint8_t fill, int firstR = 1);
};

struct Image {
    std::string name;                       // written NUL-padded, at most 17 bytes (16 + byte 0x10)
    std::array<uint8_t, 9> reserved{};      // header bytes 0x11..0x19
    uint8_t writeProtect = 0;               // 0x1A
    uint8_t mediaType = 0x00;               // 0x1B: 0x00 2D, 0x10 2DD, 0x20 2HD
    std::optional<uint32_t> diskSize;       // default: header plus all tracks
    std::map<int, Track> tracks;            // by track index
    std::vector<int> trackOrder;            // order of the tracks in the file; default: by index,
                                            // tracks not named here follow in index order
    std::map<int, uint32_t> trackOffsets;   // raw track table entries, overriding the layout
    Bytes trailer;                          // bytes after the last track, inside the disk size
};

// The 16 bytes of the record header that build() writes for sector in a
// track of trackSectors records; also for planting a header inside data.
Bytes recordHeader(const Sector& sector, size_t trackSectors);

// The bytes of one image, and of several images back to back.
Bytes build(const Image& image);
Bytes build(const std::vector<Image>& images);

// A damaged pair: first and second back to back, where first's track index
// track keeps only its first record, which claims two records and a data
// length that ends where record intoSector (0 the first) of second's track
// index intoTrack starts its data. There the header of a 256-byte sector
// (1, 1, 2, 1) is planted, which a walk of first's track reads as its
// second record.
Bytes recordIntoNextImage(Image first, int track, Image second, int intoTrack, size_t intoSector);

// Offset of a track's first record within the image that build() lays out,
// or 0 when the image has no such track.
uint32_t trackOffset(const Image& image, int trackIndex);
// Offset of the data of the track's record sectorIndex (0 the first) in the
// file that build() makes of the image alone.
size_t sectorDataOffset(const Image& image, int trackIndex, size_t sectorIndex);

// The first size bytes of a file (size at most bytes.size()).
Bytes cutShort(Bytes bytes, size_t size);

// A little-endian 16- or 32-bit value written at out[at], as the format
// stores its numbers.
void putLe16(Bytes& out, size_t at, uint32_t value);
void putLe32(Bytes& out, size_t at, uint32_t value);

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
// Every regular file directly in folder, by name.
std::map<std::string, Bytes> filesIn(const std::filesystem::path& folder);

}  // namespace d88

#endif
