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

// Bytes a write puts in: the piece of its run (data only) that takes the
// write's bytes from piece.fileIndex on.
struct Put {
    Piece piece;
    int write;

    int64_t end() const { return piece.position + piece.length; }
};

bool sameRun(const FileRun& a, const FileRun& b)
{
    return a.start.track == b.start.track && a.start.c == b.start.c && a.start.h == b.start.h &&
           a.start.r == b.start.r && a.start.n == b.start.n && a.range.first == b.range.first &&
           a.range.last == b.range.last && a.offset == b.offset && a.size == b.size;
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
        findPuts();
        plan_.changesBytes = changesBytes_;
        if (!changesBytes_)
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
    // Each write's run traced once: its data pieces are the index the
    // readers are checked against, and the whole trace is what the lookup
    // of the write's own file, table or PROG reads.
    void findPuts()
    {
        std::vector<size_t> blockStarts;
        traces_.reserve(plan_.writes.size());
        for (size_t w = 0; w < plan_.writes.size(); ++w) {
            blockStarts.push_back(puts_.size());
            const Write& write = plan_.writes[w];
            image_.selectImage(write.image);
            traces_.push_back(trace(image_, write.run));
            for (const Piece& piece : traces_.back()) {
                if (piece.fileIndex < 0)
                    continue;
                puts_.push_back({piece, static_cast<int>(w)});
                longest_ = std::max<int64_t>(longest_, piece.length);
                // Only bytes that take another value can change what a
                // lookup reads; without one nothing is written at all.
                changesBytes_ = changesBytes_ || differs(puts_.back(), piece.position, piece.length);
            }
        }
        sortByStart(blockStarts);
    }

    // Whether the write of put gives any of the length bytes from position
    // on (inside its piece) another value.
    bool differs(const Put& put, int64_t position, int64_t length) const
    {
        const Write& write = plan_.writes[static_cast<size_t>(put.write)];
        const uint8_t* wanted = write.bytes.data + put.piece.fileIndex + (position - put.piece.position);
        return std::memcmp(bytes_ + position, wanted, static_cast<size_t>(length)) != 0;
    }

    // Each write's pieces come in the order of its run, mostly already by
    // position: each write's block sorted where it is not, then the blocks
    // merged, far fewer steps than sorting them all.
    void sortByStart(const std::vector<size_t>& blockStarts)
    {
        const auto byStart = [](const Put& a, const Put& b) { return a.piece.position < b.piece.position; };
        const auto at = [this](size_t index) { return puts_.begin() + static_cast<std::ptrdiff_t>(index); };
        std::vector<size_t> bounds = blockStarts;
        bounds.push_back(puts_.size());
        for (size_t b = 0; b + 1 < bounds.size(); ++b)
            if (!std::is_sorted(at(bounds[b]), at(bounds[b + 1]), byStart))
                std::sort(at(bounds[b]), at(bounds[b + 1]), byStart);
        for (size_t width = 1; width + 1 < bounds.size(); width *= 2)
            for (size_t b = 0; b + width + 1 < bounds.size(); b += 2 * width) {
                const size_t last = std::min(b + 2 * width, bounds.size() - 1);
                std::inplace_merge(at(bounds[b]), at(bounds[b + width]), at(bounds[last]), byStart);
            }
    }

    // What the reader's lookup reads: the trace of its own write where it
    // reads that very run, else a trace of its own (valid until the next).
    const std::vector<Piece>& tracedFor(const FileRun& run, int ownWrite)
    {
        if (ownWrite >= 0 && sameRun(run, plan_.writes[static_cast<size_t>(ownWrite)].run))
            return traces_[static_cast<size_t>(ownWrite)];
        traced_ = trace(image_, run);
        return traced_;
    }

    // Every write that changes a byte inside a piece, unless it is the
    // reader's own write at the very place where the reader takes that
    // byte: bytes are compared only where another write's piece overlaps
    // the reader's.
    void check(const std::vector<Piece>& pieces, const Reader& reader)
    {
        for (const Piece& piece : pieces) {
            const int64_t end = piece.position + piece.length;
            for (auto it = puts_.begin() + static_cast<std::ptrdiff_t>(firstReaching(piece.position));
                 it != puts_.end() && it->piece.position < end; ++it) {
                if (it->end() <= piece.position)
                    continue;
                const bool own = piece.fileIndex >= 0 && it->write == reader.ownWrite &&
                                 it->piece.fileIndex - it->piece.position == piece.fileIndex - piece.position;
                if (own)
                    continue;
                const std::tuple<int, int, std::string> pair{it->write, reader.image, reader.what};
                const int64_t from = std::max(piece.position, it->piece.position);
                if (shared_.count(pair) == 0 && differs(*it, from, std::min(end, it->end()) - from))
                    shared_.insert(pair);
            }
        }
    }

    // The first put that may reach into the bytes from at on (one that
    // starts at least longest_ before it cannot). A file's pieces mostly go
    // forward: the search starts where the last one ended, a few steps on,
    // before it halves the rest.
    size_t firstReaching(int64_t at)
    {
        const int64_t from = at - longest_;
        const auto startsBefore = [](const Put& put, int64_t position) { return put.piece.position < position; };
        size_t i = hint_;
        if (i > puts_.size() || (i > 0 && puts_[i - 1].piece.position >= from))
            i = 0;
        for (int step = 0; step < 8 && i < puts_.size() && puts_[i].piece.position < from; ++step)
            ++i;
        if (i < puts_.size() && puts_[i].piece.position < from)
            i = static_cast<size_t>(
                std::lower_bound(puts_.begin() + static_cast<std::ptrdiff_t>(i), puts_.end(), from, startsBefore) -
                puts_.begin());
        hint_ = i;
        return i;
    }

    void checkTables(int image, bool system, int tableWrite)
    {
        const FileRun first{firstTable, systemArea, 0, tableSize};
        const FileRun second{systemTable, systemArea, 0, tableSize};
        // On the system disk the table at track index 48 is the one rewritten.
        const int firstOwn = system ? -1 : tableWrite;
        check(tracedFor(first, firstOwn), {image, "file table", firstOwn});
        if (system)
            check(tracedFor(second, tableWrite), {image, "file table", tableWrite});
    }

    void checkDisk(ExpectedDisk& disk)
    {
        image_.selectImage(disk.image);
        checkTables(disk.image, disk.kind.number == 0, disk.tableWrite);
        for (ExpectedFile& file : disk.files) {
            check(tracedFor(file.run, file.write), {disk.image, file.name, file.write});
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
    std::vector<std::vector<Piece>> traces_;  // each write's
    std::vector<Piece> traced_;               // a reader's that writes nothing there
    std::vector<Put> puts_;                   // by position
    int64_t longest_ = 0;
    size_t hint_ = 0;  // where the last search for a put ended
    bool changesBytes_ = false;
    std::set<std::tuple<int, int, std::string>> shared_;  // write, reader's image, reader
};

}  // namespace

void refuseSharedBytes(D88File& image, const uint8_t* bytes, Plan& plan)
{
    SharingCheck(image, bytes, plan).run();
}

}  // namespace repack
