// The reader remembers the records of the track it walked last. Lookups in
// any order, traced or not, and after writes that land on record headers,
// must answer exactly as a reader that has just been opened on the same
// bytes and remembers nothing.
#include "D88Builder.h"
#include "D88File.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

using d88::Bytes;

namespace {

struct Lookup {
    int track, c, h, r, n;
};

// Everything a lookup tells: whether and where the record was found, and
// every header the walk passed on its way.
struct Answer {
    bool found;
    int64_t fileOffset;
    int32_t length;
    std::vector<int64_t> headers;
    bool operator==(const Answer& other) const
    {
        return found == other.found && fileOffset == other.fileOffset && length == other.length &&
               headers == other.headers;
    }
};

void PrintTo(const Answer& answer, std::ostream* out)
{
    *out << (answer.found ? "found at " : "not found, ") << answer.fileOffset << " (" << answer.length << "), "
         << answer.headers.size() << " headers";
}

Answer find(D88File& disk, const Lookup& at)
{
    Answer answer{};
    D88File::SectorPlace place{};
    answer.found = disk.findSector(at.track, at.c, at.h, at.r, at.n, place);
    answer.fileOffset = place.fileOffset;
    answer.length = place.length;
    return answer;
}

// A one-byte trace of the sector: the headers walked to reach it.
std::vector<int64_t> headersWalked(D88File& disk, const Lookup& at)
{
    std::vector<int64_t> headers;
    const D88File::RunTrace trace{
        [](void* context, int64_t position) { static_cast<std::vector<int64_t>*>(context)->push_back(position); },
        [](void*, int64_t, int32_t, int32_t) {}, &headers};
    disk.traceSectors({at.track, at.c, at.h, at.r, at.n}, 1, trace);
    return headers;
}

// The lookup and then the trace, by a reader that remembers what it walked.
Answer ask(D88File& disk, const Lookup& at)
{
    Answer answer = find(disk, at);
    answer.headers = headersWalked(disk, at);
    return answer;
}

// Each by a reader just opened on the bytes.
Answer askFresh(const Bytes& bytes, int image, const Lookup& at)
{
    D88File forFind;
    forFind.openBytes(bytes.data(), bytes.size());
    forFind.selectImage(image);
    Answer answer = find(forFind, at);
    D88File forTrace;
    forTrace.openBytes(bytes.data(), bytes.size());
    forTrace.selectImage(image);
    answer.headers = headersWalked(forTrace, at);
    return answer;
}

d88::Sector sector(int c, int h, int r, size_t size = 256)
{
    return d88::Sector::make(c, h, r, 1, Bytes(size, static_cast<uint8_t>(r)));
}

// Tracks of every kind a walk meets: a plain one, one with two records of
// the same ID, one whose third record has a count of 0, one whose counts
// end the walk early, one longer than the reader remembers (100 records),
// one whose counts walk on past its last record, one with a record of ID
// 0xFF 0xFF 0xFF 0xFF, and one whose records overlap.
d88::Image oddTracks()
{
    d88::Image image;
    image.tracks[0] = d88::Track::uniform(0, 0, 16, 1, 0x11);
    d88::Track& twins = image.tracks[1];
    for (int r : {1, 2, 3, 2, 4})
        twins.sectors.push_back(sector(0, 1, r));
    d88::Track& zero = image.tracks[2];
    for (int r = 1; r <= 6; ++r)
        zero.sectors.push_back(sector(1, 0, r));
    zero.sectors[2].count = 0;
    d88::Track& early = image.tracks[3];
    for (int r = 1; r <= 8; ++r)
        early.sectors.push_back(sector(1, 1, r));
    for (d88::Sector& s : early.sectors)
        s.count = 5;
    d88::Track& many = image.tracks[4];
    for (int r = 1; r <= 100; ++r)
        many.sectors.push_back(sector(2, 0, r, 16));
    d88::Track& cut = image.tracks[5];
    for (int r = 1; r <= 4; ++r)
        cut.sectors.push_back(sector(2, 1, r));
    cut.sectors[3].count = 9;  // the walk goes on past the track's last record
    image.tracks[6] = d88::Track::uniform(3, 0, 4, 1, 0x66);
    image.tracks[6].sectors.push_back(d88::Sector::make(0xFF, 0xFF, 0xFF, 0xFF, Bytes(256, 0x66)));
    d88::Track& overlapping = image.tracks[7];
    for (int r = 1; r <= 6; ++r)
        overlapping.sectors.push_back(sector(3, 1, r));
    overlapping.sectors[1].dataLength = 256 + 16 + 100;  // runs over record 3's header into its data
    return image;
}

std::vector<Lookup> lookups()
{
    std::vector<Lookup> all;
    for (int track = 0; track < 9; ++track)
        for (int r = 0; r <= 101; ++r)
            all.push_back({track, track / 2, track % 2, r, 1});
    // IDs that no record has: another size code, a side of 2, values
    // beyond a byte, and -1s where a record holds 0xFF bytes.
    all.push_back({0, 0, 0, 1, 2});
    all.push_back({0, 0, 2, 1, 1});
    all.push_back({0, 256, 0, 1, 1});
    all.push_back({0, 0, 0, 257, 1});
    all.push_back({6, 0xFF, 0xFF, 0xFF, 0xFF});
    all.push_back({6, -1, 0xFF, 0xFF, 0xFF});
    all.push_back({6, 0xFF, 0xFF, 0xFF, -1});
    return all;
}

TEST(WalkMemoryTest, LookupsInAnyOrderAnswerAsAFreshReader)
{
    const Bytes bytes = d88::build(oddTracks());
    D88File disk;
    disk.openBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    std::vector<Lookup> order = lookups();
    std::mt19937 random(18);
    for (int pass = 0; pass < 3; ++pass) {
        // In track order first (as runs look up), then shuffled.
        if (pass > 0)
            std::shuffle(order.begin(), order.end(), random);
        for (const Lookup& at : order) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", track " << at.track << ", sector " << at.c << " "
                                            << at.h << " " << at.r << " " << at.n);
            ASSERT_EQ(ask(disk, at), askFresh(bytes, 0, at));
        }
    }
}

TEST(WalkMemoryTest, EveryLookupAfterEveryOtherAnswersAsAFreshReader)
{
    // With the whole track remembered, a lookup after another one of the
    // same track: where the record after the last one found is tried first,
    // an earlier record with the same ID, or a count of 0, must still win.
    const Bytes bytes = d88::build(oddTracks());
    for (int track = 0; track < 8; ++track)
        for (int first = 0; first <= 8; ++first)
            for (int second = 0; second <= 8; ++second) {
                D88File disk;
                disk.openBytes(bytes.data(), bytes.size());
                disk.selectImage(0);
                find(disk, {track, track / 2, track % 2, 101, 1});
                find(disk, {track, track / 2, track % 2, first, 1});
                const Lookup at{track, track / 2, track % 2, second, 1};
                Answer fresh = askFresh(bytes, 0, at);
                fresh.headers.clear();
                ASSERT_EQ(find(disk, at), fresh) << "track " << track << ", sector " << first << " then " << second;
            }
}

TEST(WalkMemoryTest, ARunsTraceHasEveryHeaderItsLookupsPassOnce)
{
    // Each lookup of a run walks its track from the first record; the run's
    // trace has each header those walks pass once, and the data of each
    // sector found.
    const Bytes bytes = d88::build(oddTracks());
    for (int track = 0; track < 8; ++track)
        for (const int r : {1, 3})
            for (const int32_t length : {3 * 256, 30 * 256}) {
                SCOPED_TRACE(testing::Message() << "track " << track << ", sector " << r << ", " << length);
                D88File disk;
                disk.openBytes(bytes.data(), bytes.size());
                disk.selectImage(0);
                disk.setSectorRange(1, 16);
                std::vector<int64_t> reported;
                const D88File::RunTrace trace{
                    [](void* context, int64_t at) { static_cast<std::vector<int64_t>*>(context)->push_back(at); },
                    [](void*, int64_t, int32_t, int32_t) {}, &reported};
                disk.traceSectors({track, track / 2, track % 2, r, 1}, length, trace);
                // The lookups one by one, each by a reader just opened.
                std::set<int64_t> passed;
                D88File::SectorId id{track, track / 2, track % 2, r, 1};
                for (int32_t total = 0; total < length; total += 256, id = disk.nextInRun(id)) {
                    const Lookup at{id.track, id.c, id.h, id.r, id.n};
                    const Answer fresh = askFresh(bytes, 0, at);
                    passed.insert(fresh.headers.begin(), fresh.headers.end());
                    if (!fresh.found || fresh.length < 256)
                        break;
                }
                EXPECT_EQ(std::set<int64_t>(reported.begin(), reported.end()), passed);
                EXPECT_EQ(reported.size(), passed.size()) << "a header reported twice";
            }
}

TEST(WalkMemoryTest, AFileReaderRemembersAsTheBytesReaderDoes)
{
    const Bytes bytes = d88::build(oddTracks());
    const testing_support::TempDir dir;
    const std::string path = (dir / "disk.d88").string();
    d88::writeFile(path, bytes);
    D88File file;
    ASSERT_TRUE(file.open(path.c_str()));
    ASSERT_TRUE(file.selectImage(0));
    for (const Lookup& at : lookups()) {
        D88File::SectorPlace place{};
        const Answer fresh = askFresh(bytes, 0, at);
        EXPECT_EQ(file.findSector(at.track, at.c, at.h, at.r, at.n, place), fresh.found);
        EXPECT_EQ(place.fileOffset, fresh.fileOffset);
    }
}

TEST(WalkMemoryTest, OtherBytesOpenedAreWalkedAfresh)
{
    // The same layout, other IDs: a remembered walk of the first bytes
    // would find sectors the second ones do not have.
    const Bytes first = d88::build(oddTracks());
    d88::Image other = oddTracks();
    for (auto& [index, track] : other.tracks)
        for (d88::Sector& s : track.sectors)
            s.r = static_cast<uint8_t>(s.r + 1);
    const Bytes second = d88::build(other);
    D88File disk;
    disk.openBytes(first.data(), first.size());
    for (const Lookup& at : lookups()) {
        disk.openBytes(at.r % 2 == 0 ? first.data() : second.data(), first.size());
        ASSERT_TRUE(disk.selectImage(0));
        ASSERT_EQ(ask(disk, at), askFresh(at.r % 2 == 0 ? first : second, 0, at)) << at.track << " " << at.r;
    }
}

TEST(WalkMemoryTest, WritesLeaveTheRememberedWalkTrue)
{
    // Sector data that looks like record headers, written into runs of
    // every track (where the sectors take it) between lookups.
    Bytes bytes = d88::build(oddTracks());
    D88File disk;
    disk.openWritable(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    disk.setSectorRange(1, 6);
    Bytes data(6 * 256);
    for (size_t k = 0; k < data.size(); k += 16) {
        const uint8_t header[16] = {0, 0, static_cast<uint8_t>(k / 16 % 7), 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        std::copy(header, header + 16, data.begin() + static_cast<std::ptrdiff_t>(k));
    }
    int written = 0;
    for (int track = 0; track < 8; ++track)
        for (int r = 1; r <= 4; ++r) {
            D88File::WriteFault fault{};
            for (const Lookup& at : lookups()) {
                if (at.track == track) {
                    ASSERT_EQ(ask(disk, at), askFresh(bytes, 0, at)) << "track " << track << ", sector " << at.r;
                }
            }
            written += disk.writeSectors({track, track / 2, track % 2, r, 1}, 40, data.data(), 600, fault);
        }
    EXPECT_GT(written, 10);
    for (const Lookup& at : lookups())
        ASSERT_EQ(ask(disk, at), askFresh(bytes, 0, at)) << "track " << at.track << ", sector " << at.r;
}

TEST(WalkMemoryTest, AWriteThatMakesAnotherTracksHeadersIsSeenByItsNextLookup)
{
    // Track index 1 starts inside the data of sector 5 of track index 0:
    // its walk reads its first header from there.
    d88::Image image;
    image.tracks[0] = d88::Track::uniform(0, 0, 8, 1, 0x11);
    image.tracks[1] = d88::Track::uniform(0, 1, 4, 1, 0x22);
    image.trackOffsets[1] = static_cast<uint32_t>(d88::sectorDataOffset(image, 0, 4));
    Bytes bytes = d88::build(image);
    D88File disk;
    disk.openWritable(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    const std::vector<Lookup> trackOne = {{1, 0, 1, 1, 1}, {1, 0, 1, 2, 1}, {1, 0x11, 0x11, 0x11, 0x11}};
    for (const Lookup& at : trackOne)
        ASSERT_EQ(ask(disk, at), askFresh(bytes, 0, at));
    // A header of sector (0, 1, 1, 1), one record, 16 bytes of data.
    Bytes data(256, 0x33);
    const uint8_t header[16] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0};
    std::copy(header, header + 16, data.begin());
    D88File::WriteFault fault{};
    ASSERT_TRUE(disk.writeSectors({0, 0, 0, 5, 1}, 0, data.data(), 256, fault));
    for (const Lookup& at : trackOne)
        ASSERT_EQ(ask(disk, at), askFresh(bytes, 0, at)) << "sector " << at.r;
    D88File::SectorPlace place{};
    EXPECT_TRUE(disk.findSector(1, 0, 1, 1, 1, place));
    EXPECT_EQ(place.length, 16);
}

}  // namespace
