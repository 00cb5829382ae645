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

// A read that traces as it goes takes the bytes readFile takes and gives
// the pieces trace gives, from one walk.
struct TracedReadCase {
    const char* name;
    std::function<Bytes()> bytes;
    titledisk::FileRun run;
    bool complete;  // what the read says, which tells the case is what its name says
};

Bytes plainDisk()
{
    return d88::build(d88::titleImage(d88::randomDisk(3, {9000, 6000}, 3)));
}

// Sector 6 of track index 2 holds 100 bytes.
Bytes shortSector()
{
    d88::Image image = d88::titleImage(d88::randomDisk(3, {9000, 6000}, 3));
    image.tracks[2].sectors[5].data.resize(100);
    return d88::build(image);
}

// Track index 2 has no sector 6.
Bytes missingSector()
{
    d88::Image image = d88::titleImage(d88::randomDisk(3, {9000, 6000}, 3));
    std::vector<d88::Sector>& sectors = image.tracks[2].sectors;
    sectors.erase(sectors.begin() + 5);
    return d88::build(image);
}

titledisk::FileRun fileRunAt(int track, int r, int32_t offset, int32_t size)
{
    return {{track, track / 2, track % 2, r, 1}, titledisk::fileArea, offset, size};
}

const TracedReadCase tracedReadCases[] = {
    {"Complete", plainDisk, fileRunAt(1, 2, 0, 3000), true},
    {"FromInsideTheFirstSector", plainDisk, fileRunAt(1, 2, 100, 3000), true},
    {"CrossingTracks", plainDisk, fileRunAt(1, 10, 40, 9000), true},
    {"ShortSector", shortSector, fileRunAt(2, 3, 0, 3000), false},
    {"MissingSector", missingSector, fileRunAt(2, 3, 0, 3000), false},
    {"MissingFirstSector", missingSector, fileRunAt(2, 6, 0, 3000), false},
    {"RecordsInsideAnotherTrack", overlapping, fileRunAt(1, 1, 0, 14000), false},
    {"CountsEndingWalks", oddCounts, fileRunAt(1, 1, 0, 12000), false},
    {"WalkComingBack", tracksSharingAnOffset, fileRunAt(1, 1, 0, 14000), false},
    {"OffsetOutsideTheBuffer", plainDisk, fileRunAt(1, 1, titledisk::extractionBufferSize, 10), false},
    {"Empty", plainDisk, fileRunAt(1, 1, 0, 0), true},
};

void PrintTo(const TracedReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class TracedReadTest : public ::testing::TestWithParam<TracedReadCase> {};

TEST_P(TracedReadTest, BytesOfReadFileAndPiecesOfTrace)
{
    static uint8_t buffer[titledisk::extractionBufferSize];
    const TracedReadCase& c = GetParam();
    const Bytes bytes = c.bytes();
    D88File image;
    image.openBytes(bytes.data(), bytes.size());
    for (int i = 0; i < image.imageCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "image " << i);
        image.selectImage(i);
        const titledisk::FileRead read = titledisk::readFile(image, c.run, buffer);
        image.selectImage(i);
        const std::vector<repack::Piece> pieces = repack::trace(image, c.run);
        image.selectImage(i);
        // Pieces left from another run are not kept.
        std::vector<repack::Piece> tracedPieces{{1, 2, 3}};
        const repack::ExtractedView tracedFile = repack::traceAndExtract(image, c.run, tracedPieces);

        EXPECT_EQ(tracedFile.complete, read.complete);
        EXPECT_EQ(tracedFile.complete, c.complete);
        ASSERT_EQ(tracedFile.bytes == nullptr, read.end < 0);
        if (read.end >= 0) {
            EXPECT_EQ(Bytes(tracedFile.bytes, tracedFile.bytes + tracedFile.size),
                      Bytes(buffer + c.run.offset, buffer + read.end));
        }
        std::vector<std::tuple<int64_t, int32_t, int32_t>> got, wanted;
        for (const repack::Piece& piece : tracedPieces)
            got.emplace_back(piece.position, piece.length, piece.fileIndex);
        for (const repack::Piece& piece : pieces)
            wanted.emplace_back(piece.position, piece.length, piece.fileIndex);
        EXPECT_EQ(got, wanted);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, TracedReadTest, ::testing::ValuesIn(tracedReadCases),
                         [](const ::testing::TestParamInfo<TracedReadCase>& param) {
                             return std::string(param.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Images, RunPiecesTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
