/*
 * Turns an Image into the bytes of a D88 file and works out where its parts land. build writes a
 * 688-byte header, appends the records track by track and enters each track's offset in the header
 * as it goes; raw offsets, the trailer and the disk size follow. trackOffset and sectorDataOffset
 * never look at built bytes but repeat the same walk over layoutOrder, so a change to the order or
 * to a record's size must reach both.
 */
#include "D88Builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace d88 {

void putLe16(Bytes& out, size_t at, uint32_t value)
{
    // The high byte goes first through at(), which throws std::out_of_range before anything is
    // written if the pair does not fit; the low byte then needs no check of its own.
    out.at(at + 1) = static_cast<uint8_t>(value >> 8);
    out[at] = static_cast<uint8_t>(value);
}

void putLe32(Bytes& out, size_t at, uint32_t value)
{
    // The upper half goes first, so the bounds check covers the last of the four bytes before any
    // is changed. 0x00012345 is stored as 45 23 01 00.
    putLe16(out, at + 2, value >> 16);
    putLe16(out, at, value & 0xFFFF);
}

namespace {

constexpr size_t headerSize = 0x2B0;
constexpr int trackCount = 164;

void appendTrack(Bytes& out, const Track& track)
{
    for (const Sector& sector : track.sectors) {
        const Bytes header = recordHeader(sector, track.sectors.size());
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), sector.data.begin(), sector.data.end());
    }
}

// The track indexes of the image in the order they are written.
std::vector<int> layoutOrder(const Image& image)
{
    std::vector<int> order;
    // Indexes without a track are skipped and repeats count once: the order {5, 0, 5, 7} over
    // tracks 0, 1 and 5 gives 5, 0, 1.
    for (int index : image.trackOrder)
        if (image.tracks.count(index) != 0 && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    for (const auto& entry : image.tracks)
        if (std::find(order.begin(), order.end(), entry.first) == order.end())
            order.push_back(entry.first);
    return order;
}

uint32_t recordsSize(const Track& track)
{
    uint32_t size = 0;
    // 16 is the length of recordHeader's result. The real data size counts here, not dataLength,
    // which may claim something else.
    for (const Sector& sector : track.sectors)
        size += static_cast<uint32_t>(16 + sector.data.size());
    return size;
}

}  // namespace

Bytes recordHeader(const Sector& sector, size_t trackSectors)
{
    Bytes header(16, 0);
    header[0] = sector.c;
    header[1] = sector.h;
    header[2] = sector.r;
    header[3] = sector.n;
    putLe16(header, 4, sector.count.value_or(static_cast<uint16_t>(trackSectors)));
    header[6] = sector.density;
    header[7] = sector.deleted;
    header[8] = sector.status;
    std::copy(sector.reserved.begin(), sector.reserved.end(), header.begin() + 9);
    putLe16(header, 14, sector.dataLength.value_or(static_cast<uint16_t>(sector.data.size())));
    return header;
}

Sector Sector::make(int c, int h, int r, int n, Bytes data)
{
    Sector sector;
    sector.c = static_cast<uint8_t>(c);
    sector.h = static_cast<uint8_t>(h);
    sector.r = static_cast<uint8_t>(r);
    sector.n = static_cast<uint8_t>(n);
    sector.data = std::move(data);
    return sector;
}

Track Track::uniform(int c, int h, int sectorCount, int n, uint8_t fill, int firstR)
{
    Track track;
    // The size code sets the length: n = 1 gives 128 << 1 = 256 bytes, n = 2 gives 512.
    for (int r = firstR; r < firstR + sectorCount; ++r)
        track.sectors.push_back(Sector::make(c, h, r, n, Bytes(size_t{128} << n, fill)));
    return track;
}

Bytes build(const Image& image)
{
    if (image.name.size() > 17)
        throw std::invalid_argument("D88 disk name longer than 17 bytes");
    Bytes out(headerSize, 0);
    for (size_t k = 0; k < image.name.size(); ++k)
        out[k] = static_cast<uint8_t>(image.name[k]);
    for (size_t k = 0; k < image.reserved.size(); ++k)
        out[0x11 + k] = image.reserved[k];
    out[0x1A] = image.writeProtect;
    out[0x1B] = image.mediaType;
    for (int index : layoutOrder(image)) {
        if (index < 0 || index >= trackCount)
            throw std::invalid_argument("D88 track index outside 0..163");
        // The offset is taken before the track is appended, so it points at the track's first
        // record header. The first track written lands at 688 (0x2B0), and table entries of absent
        // tracks stay 0.
        putLe32(out, 0x20 + 4 * static_cast<size_t>(index), static_cast<uint32_t>(out.size()));
        appendTrack(out, image.tracks.at(index));
    }
    // Raw entries come after the layout so that they win over computed offsets. They may also name
    // a track the image does not hold.
    for (const auto& [index, offset] : image.trackOffsets) {
        if (index < 0 || index >= trackCount)
            throw std::invalid_argument("D88 track index outside 0..163");
        putLe32(out, 0x20 + 4 * static_cast<size_t>(index), offset);
    }
    out.insert(out.end(), image.trailer.begin(), image.trailer.end());
    // The size is filled in last, when out holds the trailer too; taken earlier it would leave
    // those bytes out.
    putLe32(out, 0x1C, image.diskSize.value_or(static_cast<uint32_t>(out.size())));
    return out;
}

Bytes build(const std::vector<Image>& images)
{
    Bytes out;
    for (const Image& image : images) {
        const Bytes one = build(image);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

Bytes recordIntoNextImage(Image first, int track, Image second, int intoTrack, size_t intoSector)
{
    const Bytes planted = recordHeader(Sector::make(1, 1, 2, 1, Bytes(256)), 1);
    std::copy(planted.begin(), planted.end(), second.tracks.at(intoTrack).sectors.at(intoSector).data.begin());
    // The reference stays valid across the resize below, because shrinking a vector to one element
    // leaves element 0 in place.
    Sector& runningOn = first.tracks.at(track).sectors.at(0);
    runningOn.count = 2;
    first.tracks.at(track).sectors.resize(1);
    // first must already be down to its one record here, since its built size is where second
    // begins in the joint file. The length then spans from the data of first's record to the
    // planted header, a distance that has to fit in 16 bits.
    const size_t plantedAt = build(first).size() + sectorDataOffset(second, intoTrack, intoSector);
    runningOn.dataLength = static_cast<uint16_t>(plantedAt - sectorDataOffset(first, track, 0));
    return build({first, second});
}

uint32_t trackOffset(const Image& image, int trackIndex)
{
    uint32_t offset = headerSize;
    // Raw trackOffsets are ignored: the result is where the records really are. 0 can stand for a
    // missing track because the header fills the start of the image.
    for (int index : layoutOrder(image)) {
        if (index == trackIndex)
            return offset;
        offset += recordsSize(image.tracks.at(index));
    }
    return 0;
}

size_t sectorDataOffset(const Image& image, int trackIndex, size_t sectorIndex)
{
    size_t at = trackOffset(image, trackIndex);
    for (size_t k = 0; k < sectorIndex; ++k)
        at += 16 + image.tracks.at(trackIndex).sectors.at(k).data.size();
    // Skips the record's own header: the first data of the first track written is at 688 + 16 =
    // 704.
    return at + 16;
}

Bytes cutShort(Bytes bytes, size_t size)
{
    // Without this check resize would lengthen the file with zeros instead of cutting it.
    if (size > bytes.size())
        throw std::invalid_argument("a file is cut to at most its own length");
    bytes.resize(size);
    return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, Bytes> filesIn(const std::filesystem::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

}  // namespace d88
