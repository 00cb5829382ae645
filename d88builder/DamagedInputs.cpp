/*
 * Holds a fixed list of named faults, each a function that takes a sound image and returns the
 * bytes of a damaged file. Faults in fields change a copy of the image before build lays it out,
 * while cuts shorten the bytes afterwards, so in a cut file the header still gives the full size.
 * changed, withPositions and tableTrackAt wrap the kinds that recur. Offsets and cut points come
 * from the image passed in, and damages() makes the list once for damaged() to search.
 */
#include "DamagedInputs.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace d88 {

namespace {

constexpr size_t headerSize = 688;  // of each image: 0x20 + 164 track offsets

int lastTrack(const Image& image)
{
    // The map is sorted by index, so its last entry is the highest track, whatever its place in
    // the file.
    return image.tracks.empty() ? 0 : image.tracks.rbegin()->first;
}

size_t sizeOf(const Image& image)
{
    return build(image).size();
}

// A damage done to a copy of the image, which is then built.
Damage changed(std::string name, std::function<void(Image&)> change, bool onSystemDisk = false)
{
    // change is captured by value because the function kept in the Damage outlives this call. The
    // caller's image stays as it was, so one image can serve for many damages.
    return {std::move(name), onSystemDisk, [change](const Image& image) {
                Image copy = image;
                change(copy);
                return build(copy);
            }};
}

// The image with its file table's positions (track index with bit 7 set,
// sector, offset; 0xFF ends them) replaced from the start.
Damage withPositions(std::string name, std::vector<uint8_t> positions, std::function<void(Image&)> more = {})
{
    return changed(std::move(name), [positions, more](Image& image) {
        // Only the first bytes of the table are overwritten. Old entries stay behind the new ones,
        // so a list without its own 0xFF runs on into them, and the last byte of the sector keeps
        // its value.
        std::copy(positions.begin(), positions.end(), image.tracks.at(0).sectors.at(0).data.begin());
        if (more)
            more(image);
    });
}

Damage tableTrackAt(std::string name, std::function<uint32_t(size_t)> offset,
                    std::function<std::optional<uint32_t>(size_t)> diskSize)
{
    return {std::move(name), false, [offset, diskSize](const Image& image) {
                // The size is that of the sound image, measured before the copy is changed. A
                // diskSize of nullopt leaves build to compute the field.
                const size_t size = sizeOf(image);
                Image copy = image;
                copy.trackOffsets[0] = offset(size);
                copy.diskSize = diskSize(size);
                return build(copy);
            }};
}

std::vector<Damage> makeDamages()
{
    std::vector<Damage> all;
    // Headers: none whole, and a second one cut short.
    all.push_back({"no-whole-header", false, [](const Image& image) { return cutShort(build(image), 300); }});
    all.push_back({"a-byte-short-of-a-header", false,
                   [](const Image& image) { return cutShort(build(image), headerSize - 1); }});
    // Two images back to back, so the first stays whole and only 300 bytes of the second one's
    // 688-byte header are left.
    all.push_back({"header-cut-short", false,
                   [](const Image& image) { return cutShort(build({image, image}), sizeOf(image) + 300); }});
    all.push_back({"second-header-a-byte-short", false, [](const Image& image) {
                       return cutShort(build({image, image}), sizeOf(image) + headerSize - 1);
                   }});

    // The disk size: 0, past the end of the file, 2 GiB (negative when read
    // as the signed 32-bit value it is held in).
    all.push_back(changed("disk-size-0", [](Image& image) { image.diskSize = 0; }));
    all.push_back({"disk-size-past-the-file", false, [](const Image& image) {
                       Image copy = image;
                       copy.diskSize = static_cast<uint32_t>(sizeOf(image) + 100000);
                       return build(copy);
                   }});
    // A sound image follows the damaged one, so the file holds a second disk that the first one's
    // size claims to cover.
    all.push_back({"disk-size-2-gib", false, [](const Image& image) {
                       Image copy = image;
                       copy.diskSize = 0x80000000u;
                       return build({copy, image});
                   }});

    // Track offsets.
    all.push_back(tableTrackAt(
        "table-track-offset-0", [](size_t) { return 0u; }, [](size_t) { return std::nullopt; }));
    // 0xFFFFFF00 is -256 as a signed 32-bit value.
    all.push_back(tableTrackAt(
        "table-track-offset-negative", [](size_t) { return 0xFFFFFF00u; }, [](size_t) { return std::nullopt; }));
    // The offset lies 16 bytes past the end, while the disk size stays at what the image really
    // takes up.
    all.push_back(tableTrackAt(
        "table-track-offset-past-the-disk-size", [](size_t size) { return static_cast<uint32_t>(size + 16); },
        [](size_t size) { return static_cast<uint32_t>(size); }));
    // The offset, 2 MiB, is below the claimed disk size of 3 MiB, so on an image smaller than 2
    // MiB only the real end of the file shows the fault.
    all.push_back(tableTrackAt(
        "table-track-offset-past-the-file", [](size_t) { return 0x00200000u; }, [](size_t) { return 0x00300000u; }));
    all.push_back(changed("negative-and-huge-track-offsets", [](Image& image) {
        image.trackOffsets[0] = 0xFFFFFF00u;
        image.trackOffsets[1] = 0x7FFFFFFFu;
    }));
    // As with the table track, the claimed disk size is raised above the offset (size + 8192
    // against size + 4096), so a check against the disk size alone does not catch it.
    all.push_back({"track-table-points-past-the-file", false, [](const Image& image) {
                       const size_t size = sizeOf(image);
                       Image copy = image;
                       copy.trackOffsets[lastTrack(image)] = static_cast<uint32_t>(size + 4096);
                       copy.diskSize = static_cast<uint32_t>(size + 8192);
                       return build(copy);
                   }});

    // Records: their headers, sector counts, lengths and data.
    all.push_back({"record-header-cut-short", false, [](const Image& image) {
                       return cutShort(build(image), trackOffset(image, lastTrack(image)) + 8);
                   }});
    all.push_back(changed("record-length-runs-past-the-end",
                          [](Image& image) { image.tracks.at(1).sectors.back().dataLength = 0xFFFF; }));
    all.push_back(changed("table-sector-count-0", [](Image& image) { image.tracks.at(0).sectors.at(0).count = 0; }));
    all.push_back(changed("sector-count-0", [](Image& image) { image.tracks.at(1).sectors.at(0).count = 0; }));
    // The data length field follows the shortened data and says 128, while the size code stays at
    // 1, which means 256 bytes.
    all.push_back(changed("table-sector-of-128-bytes",
                          [](Image& image) { image.tracks.at(0).sectors.at(0).data.resize(128); }));
    // Size code 2 means 512 bytes, but the record still holds and declares the data it had.
    all.push_back(changed("table-sector-of-size-code-2", [](Image& image) { image.tracks.at(0).sectors.at(0).n = 2; }));
    // Only the size code disagrees here: the data length fields follow the new sizes of 300 and
    // 400 bytes, so a walk by data length still finds the next records.
    all.push_back(changed("data-longer-than-its-size-code", [](Image& image) {
        image.tracks.at(1).sectors.at(0).data.resize(300, 0x77);
        image.tracks.at(0).sectors.at(0).data.resize(400, 0x77);
    }));
    all.push_back(changed("data-shorter-than-its-size-code",
                          [](Image& image) { image.tracks.at(1).sectors.at(1).data.resize(100); }));
    all.push_back({"cut-in-the-table-sector", false,
                   [](const Image& image) { return cutShort(build(image), sectorDataOffset(image, 0, 0) + 200); }});
    // Sector index 1 is the second record of the track; 100 bytes of its data are left.
    all.push_back({"cut-in-a-file", false, [](const Image& image) {
                       return cutShort(build(image), sectorDataOffset(image, lastTrack(image), 1) + 100);
                   }});

    // The file table's positions.
    all.push_back(withPositions("positions-past-track-index-80", {0x80, 1, 0x00, 0x80, 2, 0x2C, 0x28, 1, 0x00}));
    // The second and third positions are the same, at offset 0x2C inside a sector, so the file
    // between them has no bytes.
    all.push_back(withPositions("equal-positions",
                                {0x80, 1, 0x00, 0x80, 2, 0x2C, 0x80, 2, 0x2C, 0x80, 5, 0x10, 0xFF}));
    // A position with offset 0 ends the file before it one sector earlier. The file from sector 3
    // to sector 4 therefore has length 0, and the one from sector 1 to sector 3 has 256 bytes.
    all.push_back(withPositions("empty-file-at-a-sector-boundary",
                                {0x80, 1, 0x00, 0x80, 3, 0x00, 0x80, 4, 0x00, 0x80, 5, 0x10, 0xFF}));
    // The third position, in sector 2, lies before the second, in sector 5, so the distance
    // between them is negative.
    all.push_back(withPositions("reversed-positions",
                                {0x80, 1, 0x00, 0x80, 5, 0x10, 0x80, 2, 0x2C, 0x80, 6, 0x00, 0xFF}));
    // 0xA7 is track index 79. With 18 sectors of 256 bytes to a track, the run is (78 * 18 + 59) *
    // 256 + 0x80 - 0x10 = 374640 bytes long.
    all.push_back(withPositions("length-above-the-extraction-buffer", {0x80, 1, 0x10, 0xA7, 60, 0x80, 0xFF}));
    // From sector 18 of track index 79 to "sector 200" of it: the run goes
    // on into track indexes 80 and up, which the image holds.
    all.push_back(withPositions("run-beyond-track-index-79", {0xA7, 18, 0x00, 0xA7, 200, 0x10, 0xFF}, [](Image& image) {
        // Each track is filled with its own index, so the bytes of a run show which track they
        // came from.
        for (int t = 79; t < 84; ++t)
            image.tracks[t] = Track::uniform(t / 2, t % 2, 18, 1, static_cast<uint8_t>(t));
    }));

    // The system disk: its second table, its sound driver.
    all.push_back(changed("system-disk-without-its-second-table", [](Image& image) { image.tracks.erase(48); }, true));
    all.push_back({"sound-driver-cut-short", true, [](const Image& image) {
                       Image copy = image;
                       // Tracks not named here are laid out after track index 8. On an image with
                       // no others, the 2000 bytes cut off come from that last driver track.
                       copy.trackOrder = {0, 1, 2, 3, 4, 48, 9, 5, 6, 7, 8};
                       const Bytes bytes = build(copy);
                       return cutShort(bytes, bytes.size() - 2000);
                   }});
    // The sound driver the last thing in the file, cut in its third track.
    all.push_back({"cut-in-the-sound-driver", true, [](const Image& image) {
                       Image copy = image;
                       copy.trackOrder = {0, 48, 9, 5, 6, 7, 8};
                       // The offset must be asked of copy, not image, since trackOrder moves the
                       // tracks. Track index 7 is the driver's third track, and 10 bytes of its
                       // third sector are left.
                       return cutShort(build(copy), sectorDataOffset(copy, 7, 2) + 10);
                   }});
    return all;
}

}  // namespace

const std::vector<Damage>& damages()
{
    // Built on the first call and kept for the life of the program, so references into the list
    // stay valid.
    static const std::vector<Damage> all = makeDamages();
    return all;
}

Bytes damaged(const std::string& name, const Image& image)
{
    for (const Damage& damage : damages())
        if (damage.name == name)
            return damage.make(image);
    throw std::invalid_argument("no damage named " + name);
}

}  // namespace d88
