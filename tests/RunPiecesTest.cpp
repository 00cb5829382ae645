// What a file's lookups look at: every record header its walks pass, each
// once however many walks pass it, and the bytes it takes (alone where only
// those are asked for), exactly as the reader's own trace reports them,
// also where tracks start inside other tracks and records run into each
// other.
#include "D88Builder.h"
#include "D88File.h"
#include "RunPieces.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

using d88::Bytes;

namespace {

// The reader's trace as it comes: every header of every walk, and the data.
struct RawTrace {
    std::set<int64_t> headers;
    size_t headerCalls = 0;
    std::vector<std::tuple<int64_t, int32_t, int32_t>> data;  // position, length, run offset
};

RawTrace rawTrace(D88File& image, const titledisk::FileRun& run)
{
    RawTrace raw;
    const D88File::RunTrace trace{[](void* context, int64_t position) {
                                      RawTrace& into = *static_cast<RawTrace*>(context);
                                      into.headers.insert(position);
                                      ++into.headerCalls;
                                  },
                                  [](void* context, int64_t position, int32_t length, int32_t runOffset) {
                                      static_cast<RawTrace*>(context)->data.emplace_back(position, length, runOffset);
                                  },
                                  &raw};
    titledisk::traceRun(image, run, titledisk::extractionEnd(run.offset, run.size), trace);
    return raw;
}

struct Case {
    const char* name;
    std::function<Bytes()> bytes;
};

Bytes sampleSet()
{
    return d88::build(d88::titleImages(d88::bundledSampleSet()));
}

// A data disk whose track index 2 starts inside sector 5 of track index 1,
// and whose track index 3 has a record claiming more data than it holds,
// so that its walk goes on inside its own records.
Bytes overlapping()
{
    d88::Image image = d88::titleImage(d88::randomDisk(3, {9000, 6000}, 3));
    image.trackOffsets[2] = static_cast<uint32_t>(d88::sectorDataOffset(image, 1, 4));
    image.tracks[3].sectors[2].dataLength = 256 + 16 + 40;
    return d88::build(image);
}

// Sector counts that end walks early and late, and a count of 0.
Bytes oddCounts()
{
    d88::Image image = d88::titleImage(d88::randomDisk(4, {7000, 7000, 2000}, 9));
    for (d88::Sector& sector : image.tracks[1].sectors)
        sector.count = 10;
    for (d88::Sector& sector : image.tracks[2].sectors)
        sector.count = 40;
    image.tracks[3].sectors[7].count = 0;
    return d88::build(image);
}

// Track index 3 listed at the offset of track index 1: a run through
// track indexes 1, 2 and 3 walks track index 1's records a second time.
Bytes tracksSharingAnOffset()
{
    d88::Image image = d88::titleImage(d88::randomDisk(5, {12000, 3000}, 4));
    image.trackOffsets[3] = d88::trackOffset(image, 1);
    return d88::build(image);
}

const Case cases[] = {{"SampleSet", sampleSet},
                      {"Overlapping", overlapping},
                      {"OddCounts", oddCounts},
                      {"TracksSharingAnOffset", tracksSharingAnOffset}};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class RunPiecesTest : public ::testing::TestWithParam<Case> {};

// Runs from every sector of the first tracks of every image, short and
// across tracks, from offset 0 and from inside the first sector.
TEST_P(RunPiecesTest, EveryHeaderOnceAndTheDataAsTraced)
{
    const Bytes bytes = GetParam().bytes();
    D88File image;
    image.openBytes(bytes.data(), bytes.size());
    size_t passedAgain = 0;  // headers the reader's trace reports more than once
    for (int i = 0; i < image.imageCount(); ++i) {
        for (int track = 0; track < 6; ++track)
            for (int r = 1; r <= 18; ++r)
                for (const auto& [offset, size] : {std::pair{0, 300}, std::pair{0, 9000}, std::pair{100, 5000}}) {
                    SCOPED_TRACE(testing::Message() << "image " << i << ", track " << track << ", sector " << r
                                                    << ", offset " << offset << ", size " << size);
                    const titledisk::FileRun run{
                        {track, track / 2, track % 2, r, 1}, titledisk::fileArea, offset, size};
                    image.selectImage(i);
                    const RawTrace raw = rawTrace(image, run);
                    passedAgain += raw.headerCalls - raw.headers.size();
                    image.selectImage(i);
                    std::set<int64_t> headers;
                    std::vector<std::tuple<int64_t, int32_t, int32_t>> data;
                    for (const repack::Piece& piece : repack::trace(image, run)) {
                        if (piece.fileIndex < 0) {
                            EXPECT_EQ(piece.length, D88File::recordHeaderSize);
                            EXPECT_TRUE(headers.insert(piece.position).second) << "header twice: " << piece.position;
                        } else {
                            data.emplace_back(piece.position, piece.length, piece.fileIndex);
                        }
                    }
                    EXPECT_EQ(headers, raw.headers);
                    // The bytes before the offset are not the file's.
                    std::vector<std::tuple<int64_t, int32_t, int32_t>> wanted;
                    for (const auto& [position, length, runOffset] : raw.data) {
                        const int32_t skip = std::max(0, offset - runOffset);
                        if (skip < length)
                            wanted.emplace_back(position + skip, length - skip, runOffset + skip - offset);
                    }
                    EXPECT_EQ(data, wanted);
                    image.selectImage(i);
                    std::vector<std::tuple<int64_t, int32_t, int32_t>> dataOnly;
                    for (const repack::Piece& piece : repack::trace(image, run, repack::Pieces::dataOnly))
                        dataOnly.emplace_back(piece.position, piece.length, piece.fileIndex);
                    EXPECT_EQ(dataOnly, wanted);
                }
    }
    if (std::string(GetParam().name) == "TracksSharingAnOffset") {
        EXPECT_GT(passedAgain, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, RunPiecesTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
