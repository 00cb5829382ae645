// The room --grow finds after a disk's last file: whole 256-byte sectors
// of one byte value, in linear order, up to the first that is in use,
// missing, short or reserved, or the end of the file area. d88info reports
// the same room, read from a file.
#include "D88Builder.h"
#include "D88File.h"
#include "FileTable.h"
#include "Layout.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using d88::Image;

// The file-area address of a sector: linear sectors, track index * 18 +
// sector number, of 256 bytes.
int32_t address(int track, int sector)
{
    // Sector numbers are not reduced by 1, so address(0, 1) is 256, not 0. Differences are
    // unaffected, and address(80, 1) is the first address after track index 79, sector 18.
    return (track * titledisk::fileAreaSectors + sector) * titledisk::sectorSize;
}

// The sector must exist, as the search result is dereferenced; a missing track makes at() throw.
// The reference points into image, so erasing sectors of that track can invalidate it.
d88::Sector& sectorOf(Image& image, int track, int r)
{
    auto& sectors = image.tracks.at(track).sectors;
    return *std::find_if(sectors.begin(), sectors.end(), [r](const d88::Sector& s) { return s.r == r; });
}

// lastEnd is the address just after the last file's final byte. change edits the image before it
// is built, and room is the expected number of bytes from lastEnd.
struct Case {
    const char* what;
    bool systemDisk;
    int32_t lastEnd;
    std::function<void(Image&)> change;
    int32_t room;
};

// Flipping one bit makes a byte differ from the rest of its sector, whatever the filler value.
// Room includes the tail of the sector where the last file ends: up to track 4, sector 7 it is 79
// * 256 - 10000 = 10224. That tail alone does not count, so the room is 0 when the very next
// sector is in use.
TEST(GrowRoomTest, RunsUpToTheFirstSectorThatIsNoFiller)
{
    // 16 bytes into sector 3: 39 * 256 + 16 = 10000.
    const int32_t lastEnd = address(2, 3) + 16;
    const int32_t systemLastEnd = address(40, 5) + 200;
    const Case cases[] = {
        {"filler to the end of the file area", false, lastEnd, [](Image&) {}, address(80, 1) - lastEnd},
        {"a used sector on a later track", false, lastEnd,
         [](Image& image) { sectorOf(image, 4, 7).data[0] ^= 1; }, address(4, 7) - lastEnd},
        {"the last byte of a sector used", false, lastEnd,
         [](Image& image) { sectorOf(image, 3, 18).data[255] ^= 1; }, address(3, 18) - lastEnd},
        {"a missing sector", false, lastEnd,
         [](Image& image) {
             auto& sectors = image.tracks.at(3).sectors;
             sectors.erase(std::find_if(sectors.begin(), sectors.end(), [](const d88::Sector& s) { return s.r == 10; }));
         },
         address(3, 10) - lastEnd},
        {"a short sector", false, lastEnd, [](Image& image) { sectorOf(image, 3, 10).data.resize(128); },
         address(3, 10) - lastEnd},
        {"a missing track", false, lastEnd, [](Image& image) { image.tracks.erase(5); }, address(5, 1) - lastEnd},
        {"none when the next sector is in use", false, lastEnd,
         [](Image& image) { sectorOf(image, 2, 4).data[9] ^= 1; }, 0},
        {"from a sector boundary", false, address(2, 3), [](Image& image) { sectorOf(image, 2, 9).data[0] ^= 1; },
         address(2, 9) - address(2, 3)},
        {"up to the system disk's file table", true, systemLastEnd, [](Image&) {},
         address(titledisk::systemTable.track, titledisk::systemTable.r) - systemLastEnd},
        {"up to the system disk's file table, also where it looks unused", true, systemLastEnd,
         [](Image& image) {
             // One repeated value makes the table look like filler, so its position has to be what
             // ends the room.
             d88::Bytes& table = sectorOf(image, titledisk::systemTable.track, titledisk::systemTable.r).data;
             std::fill(table.begin(), table.end(), 0xE5);
         },
         address(titledisk::systemTable.track, titledisk::systemTable.r) - systemLastEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const d88::TitleDisk disk = d88::randomDisk(c.systemDisk ? 0 : 3, {1000});
        // Built anew for each case, so one case's change does not reach the next.
        Image image = d88::titleImage(disk);
        c.change(image);
        // Declared before reader, so the bytes outlive it.
        const d88::Bytes bytes = d88::build(image);
        D88File reader;
        reader.openBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(reader.selectImage(0));
        // The end of the last file is passed in, so it need not match the 1000-byte file on the
        // disk.
        EXPECT_EQ(titledisk::growRoom(reader, c.systemDisk, c.lastEnd), c.room);
    }
}

}  // namespace
