// The reader over bytes in memory answers every lookup exactly as the
// reader over the same bytes in a file, also for damaged images.
#include "D88Builder.h"
#include "D88File.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using d88::Bytes;
using d88::cutShort;
using testing_support::TempDir;

namespace {

// Every answer the reader gives for the file: images, headers, every
// track's IDs, every listed sector's data, runs from each track's first
// sector with two sector ranges, and lookups of sectors that are not there.
std::vector<int64_t> answers(D88File& disk)
{
    std::vector<int64_t> all = {disk.imageCount(), disk.fileSize()};
    for (int image = 0; image < disk.imageCount(); ++image) {
        all.push_back(disk.selectImage(image));
        all.insert(all.end(), {disk.imageOffset(image), disk.diskSize(), disk.mediaType(), disk.writeProtect()});
        for (int track = 0; track < D88File::trackCount; ++track) {
            uint8_t ids[4 * 64];
            const int32_t listed = disk.readTrackIds(track, ids, sizeof ids);
            all.push_back(listed);
            for (int32_t k = 0; k + 4 <= listed; k += 4) {
                uint8_t data[1024];
                const int32_t got = disk.readSector(track, ids[k], ids[k + 1], ids[k + 2], ids[k + 3], data, 1024);
                all.push_back(got);
                all.insert(all.end(), data, data + got);
                D88File::SectorPlace place{};
                all.push_back(disk.findSector(track, ids[k], ids[k + 1], ids[k + 2], ids[k + 3], place));
                all.insert(all.end(), {place.fileOffset, place.length});
            }
            all.push_back(disk.readSector(track, 0xEE, 0, 1, 1, nullptr, 0));
            for (const auto& [first, last] : {std::pair{1, 16}, std::pair{1, 18}}) {
                disk.setSectorRange(first, last);
                static uint8_t run[20 * 256];
                const int32_t got = disk.readSectors(track, track / 2, track % 2, 1, 1, run, sizeof run);
                all.push_back(got);
                all.insert(all.end(), run, run + got);
            }
        }
    }
    return all;
}

struct Case {
    const char* name;
    std::function<Bytes()> bytes;
};

Bytes sampleSet()
{
    return d88::build(d88::titleImages(d88::bundledSampleSet()));
}

// A track whose records run on past 64 KiB, beyond the file reader's window.
Bytes longTrack()
{
    d88::Image image;
    image.tracks[0] = d88::Track::uniform(0, 0, 40, 3, 0x11);  // 40 sectors of 1 KiB
    image.tracks[1] = d88::Track::uniform(0, 1, 80, 3, 0x22);
    for (size_t k = 0; k < image.tracks[1].sectors.size(); ++k)
        image.tracks[1].sectors[k].data[k] = static_cast<uint8_t>(k);
    return d88::build(image);
}

// Track offsets of every kind: absent, negative, past the disk size and
// past the end of the file, and a disk size that runs past the file.
Bytes oddTrackTable()
{
    d88::Image image = d88::titleImage(d88::randomDisk(3, {500, 3000}, 7));
    image.trackOffsets[2] = 0xFFFFFF00u;
    image.trackOffsets[3] = 0x7FFFFFF0u;
    image.trackOffsets[4] = d88::trackOffset(image, 1) + 5;
    image.diskSize = 0x00800000u;
    return d88::build(image);
}

const Case cases[] = {
    {"SampleSet", sampleSet},
    {"SampleSetCutShortInsideARecord", [] { return cutShort(sampleSet(), 300000); }},
    {"HeaderCutShort", [] { return cutShort(sampleSet(), 500); }},
    {"Empty", [] { return Bytes(); }},
    {"TrackLongerThanTheFileWindow", longTrack},
    {"TrackLongerThanTheFileWindowCutShort", [] { return cutShort(longTrack(), 70000); }},
    {"OddTrackTable", oddTrackTable},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class BytesSourceTest : public ::testing::TestWithParam<Case> {};

TEST_P(BytesSourceTest, AnswersAsTheFileReaderDoes)
{
    const Bytes bytes = GetParam().bytes();
    TempDir dir;
    const std::string path = (dir / "disk.d88").string();
    d88::writeFile(path, bytes);
    D88File fromFile;
    ASSERT_TRUE(fromFile.open(path.c_str()));
    D88File fromBytes;
    fromBytes.openBytes(bytes.data(), bytes.size());
    EXPECT_EQ(answers(fromBytes), answers(fromFile));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BytesSourceTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(BytesSourceTest, ClosingForgetsTheBytes)
{
    const Bytes bytes = sampleSet();
    D88File disk;
    disk.openBytes(bytes.data(), bytes.size());
    ASSERT_EQ(disk.imageCount(), 5);
    disk.close();
    EXPECT_EQ(disk.imageCount(), 0);
    EXPECT_EQ(disk.fileSize(), -1);
    EXPECT_FALSE(disk.selectImage(0));
}

}  // namespace
