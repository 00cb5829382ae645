#include "Sharing.h"

#include "D88File.h"
#include "Extracted.h"
#include "RunPieces.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace repack {

namespace {

using namespace titledisk;

// Bytes a write gives a new value: [start, end), landing at fileIndex of
// the write's run.
struct Change {
    int64_t start, end;
    int write;
    int32_t fileIndex;
};

// The end of the run from k on where a and b are equal (same) or differ
// at every byte, at most length: eight bytes a step, for the many bytes of
// files that move.
int32_t endOfRun(bool same, const uint8_t* a, const uint8_t* b, int32_t k, int32_t length)
{
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    for (; k + 8 <= length; k += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        const uint64_t difference = x ^ y;
        // A zero byte of difference is a byte that stays.
        const bool allStay = difference == 0;
        const bool noneStays = ((difference - ones) & ~difference & highs) == 0;
        if (same ? !allStay : !noneStays)
            break;
    }
    while (k < length && (a[k] == b[k]) == same)
        ++k;
    return k;
}

// One lookup of d88extract's walk over the written image.
struct Reader {
    int image;
    std::string what;  // "A17", "PROG", "file table", "header"
    int ownWrite;      // the write that gives it its bytes, or -1
};

class SharingCheck {
public:
    SharingCheck(D88File& image, const uint8_t* bytes, Plan& plan) : image_(image), bytes_(bytes), plan_(plan) {}

    void run()
    {
        findChanges();
        plan_.changesBytes = !changes_.empty();
        if (changes_.empty())
            return;
        for (int i = 0; i < plan_.imageCount; ++i)
            check({{image_.imageOffset(i), D88File::headerSize, -1}}, {i, "header", -1});
        for (ExpectedDisk& disk : plan_.expected)
            checkDisk(disk);
        if (plan_.unreadableImage >= 0) {
            image_.selectImage(plan_.unreadableImage);
            checkTables(plan_.unreadableImage, false, -1);
        }
        refuse();
    }

private:
    void findChanges()
    {
        std::vector<size_t> blockStarts;
        for (size_t w = 0; w < plan_.writes.size(); ++w) {
            blockStarts.push_back(changes_.size());
            const Write& write = plan_.writes[w];
            image_.selectImage(write.image);
            for (const Piece& piece : trace(image_, write.run, Pieces::dataOnly)) {
                // Only the bytes that take another value count.
                const uint8_t* now = bytes_ + piece.position;
                const uint8_t* wanted = write.bytes.data() + piece.fileIndex;
                for (int32_t k = endOfRun(true, now, wanted, 0, piece.length); k < piece.length;) {
                    const int32_t first = k;
                    k = endOfRun(false, now, wanted, k, piece.length);
                    changes_.push_back({piece.position + first, piece.position + k, static_cast<int>(w),
                                        piece.fileIndex + first});
                    k = endOfRun(true, now, wanted, k, piece.length);
                }
            }
        }
        sortByStart(blockStarts);
        for (const Change& change : changes_)
            longest_ = std::max(longest_, change.end - change.start);
    }

    // A moved file's bytes match the old ones here and there by chance, so
    // that a write can make many thousands of changes; each write's come in
    // the order of its pieces, mostly already by position. Each write's
    // block sorted where it is not, then the blocks merged: far fewer steps
    // than sorting them all.
    void sortByStart(const std::vector<size_t>& blockStarts)
    {
        const auto byStart = [](const Change& a, const Change& b) { return a.start < b.start; };
        const auto at = [this](size_t index) { return changes_.begin() + static_cast<std::ptrdiff_t>(index); };
        std::vector<size_t> bounds = blockStarts;
        bounds.push_back(changes_.size());
        for (size_t b = 0; b + 1 < bounds.size(); ++b)
            if (!std::is_sorted(at(bounds[b]), at(bounds[b + 1]), byStart))
                std::sort(at(bounds[b]), at(bounds[b + 1]), byStart);
        for (size_t width = 1; width + 1 < bounds.size(); width *= 2)
            for (size_t b = 0; b + width + 1 < bounds.size(); b += 2 * width) {
                const size_t last = std::min(b + 2 * width, bounds.size() - 1);
                std::inplace_merge(at(bounds[b]), at(bounds[b + width]), at(bounds[last]), byStart);
            }
    }

    // Every change inside a piece that does not come from the reader's own
    // write at the very place where the reader takes that byte.
    void check(const std::vector<Piece>& pieces, const Reader& reader)
    {
        for (const Piece& piece : pieces) {
            const int64_t end = piece.position + piece.length;
            for (auto it = changes_.begin() + static_cast<std::ptrdiff_t>(firstReaching(piece.position));
                 it != changes_.end() && it->start < end; ++it) {
                if (it->end <= piece.position)
                    continue;
                const bool own = piece.fileIndex >= 0 && it->write == reader.ownWrite &&
                                 it->fileIndex - it->start == piece.fileIndex - piece.position;
                if (!own)
                    shared_.insert({it->write, reader.image, reader.what});
            }
        }
    }

    // The first change that may reach into the bytes from at on (one that
    // starts at least longest_ before it cannot). A file's pieces mostly go
    // forward: the search starts where the last one ended, a few steps on,
    // before it halves the rest.
    size_t firstReaching(int64_t at)
    {
        const int64_t from = at - longest_;
        const auto startsBefore = [](const Change& change, int64_t position) { return change.start < position; };
        size_t i = hint_;
        if (i > changes_.size() || (i > 0 && changes_[i - 1].start >= from))
            i = 0;
        for (int step = 0; step < 8 && i < changes_.size() && changes_[i].start < from; ++step)
            ++i;
        if (i < changes_.size() && changes_[i].start < from)
            i = static_cast<size_t>(
                std::lower_bound(changes_.begin() + static_cast<std::ptrdiff_t>(i), changes_.end(), from, startsBefore) -
                changes_.begin());
        hint_ = i;
        return i;
    }

    void checkTables(int image, bool system, int tableWrite)
    {
        const FileRun first{firstTable, systemArea, 0, tableSize};
        const FileRun second{systemTable, systemArea, 0, tableSize};
        // On the system disk the table at track index 48 is the one rewritten.
        check(trace(image_, first), {image, "file table", system ? -1 : tableWrite});
        if (system)
            check(trace(image_, second), {image, "file table", tableWrite});
    }

    void checkDisk(ExpectedDisk& disk)
    {
        image_.selectImage(disk.image);
        checkTables(disk.image, disk.kind.number == 0, disk.tableWrite);
        for (ExpectedFile& file : disk.files) {
            check(trace(image_, file.run), {disk.image, file.name, file.write});
            if (file.write < 0)
                file.digest = digestOf(extractInPlace(image_, file.run));
        }
    }

    void refuse()
    {
        // One refusal for each disk that writes and disk that reads there,
        // naming the files of both sides.
        struct Sides {
            std::vector<std::string> writers, readers;
        };
        std::map<std::tuple<int, int, bool>, Sides> byDisks;
        const auto add = [](std::vector<std::string>& names, const std::string& name) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        };
        for (const auto& [write, image, what] : shared_) {
            const Write& writer = plan_.writes[static_cast<size_t>(write)];
            Sides& sides = byDisks[{writer.image, image, what == "header"}];
            add(sides.writers, writer.name);
            add(sides.readers, what);
        }
        for (auto& [key, sides] : byDisks) {
            std::sort(sides.readers.begin(), sides.readers.end());
            const int writerImage = std::get<0>(key);
            const int readerImage = std::get<1>(key);
            const bool header = std::get<2>(key);
            const Write& writer = *std::find_if(plan_.writes.begin(), plan_.writes.end(),
                                                [writerImage](const Write& w) { return w.image == writerImage; });
            Refusal made;
            made.reason = Reason::sharedBytes;
            made.image = writerImage;
            made.kind = writer.kind;
            made.writers = sides.writers;
            made.header = header;
            made.readerImage = readerImage;
            made.readers = sides.readers;
            plan_.refusals.push_back(made);
        }
    }

    D88File& image_;
    const uint8_t* bytes_;
    Plan& plan_;
    std::vector<Change> changes_;
    int64_t longest_ = 0;
    size_t hint_ = 0;  // where the last search for a change ended
    std::set<std::tuple<int, int, std::string>> shared_;  // write, reader's image, reader
};

}  // namespace

void refuseSharedBytes(D88File& image, const uint8_t* bytes, Plan& plan)
{
    SharingCheck(image, bytes, plan).run();
}

}  // namespace repack
