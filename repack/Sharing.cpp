#include "Sharing.h"

#include "D88File.h"
#include "Extracted.h"
#include "Puts.h"
#include "RunPieces.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace repack {

namespace {

using namespace titledisk;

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
        keepMovesWhole();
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
        traces_.reserve(plan_.writes.size());
        for (size_t w = 0; w < plan_.writes.size(); ++w) {
            puts_.startWrite();
            const Write& write = plan_.writes[w];
            image_.selectImage(write.image);
            traces_.push_back(trace(image_, write.run));
            const uint8_t* bytes = nullptr;
            for (const Piece& piece : traces_.back()) {
                if (piece.fileIndex < 0)
                    continue;
                const Put put{piece, static_cast<int>(w)};
                puts_.add(put);
                // Only bytes that take another value can change what a
                // lookup reads; without one nothing is written at all. A
                // moved file's are taken out only while none is found.
                if (!changesBytes_) {
                    bytes = bytes != nullptr ? bytes : bytesOf(image_, write);
                    changesBytes_ = differs(put, bytes, piece.position, piece.length);
                }
            }
        }
        puts_.sortByStart();
    }

    // Whether the write of put, whose bytes are bytes, gives any of the
    // length bytes from position on (inside its piece) another value.
    bool differs(const Put& put, const uint8_t* bytes, int64_t position, int64_t length) const
    {
        const uint8_t* wanted = bytes + put.piece.fileIndex + (position - put.piece.position);
        return std::memcmp(bytes_ + position, wanted, static_cast<size_t>(length)) != 0;
    }

    // The same where the write's bytes are not at hand, with image
    // selected again after a moved file's are taken out of another.
    bool differs(const Put& put, int64_t position, int64_t length, int image)
    {
        const Write& write = plan_.writes[static_cast<size_t>(put.write)];
        if (!write.bytes.move)
            return differs(put, write.bytes.data, position, length);
        image_.selectImage(write.image);
        const bool found = differs(put, bytesOf(image_, write), position, length);
        image_.selectImage(image);
        return found;
    }

    // A moved file's bytes are taken out of its old run when it is written
    // (see writeOrder). Where a damaged image lets a write before it in
    // that order change a byte its old run reads, every moved file is taken
    // out now, before anything is written, and the writes keep the plan's
    // order. (Two writes that land on one byte both put the byte it holds,
    // or the check refuses them: their order changes nothing.)
    void keepMovesWhole()
    {
        const std::vector<int> order = writeOrder(plan_);
        std::vector<int> rank(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            rank[static_cast<size_t>(order[i])] = static_cast<int>(i);
        bool safe = true;
        for (size_t w = 0; safe && w < plan_.writes.size(); ++w) {
            const Write& moved = plan_.writes[w];
            if (!moved.bytes.move)
                continue;
            image_.selectImage(moved.image);
            for (const Piece& piece : trace(image_, moved.bytes.move->from))
                puts_.overlapping(piece.position, piece.position + piece.length, [&](const Put& put) {
                    const int64_t from = std::max(piece.position, put.piece.position);
                    safe = safe && !(rank[static_cast<size_t>(put.write)] < rank[w] &&
                                     differs(put, from, std::min(piece.position + piece.length, put.end()) - from,
                                             moved.image));
                });
        }
        if (safe)
            return;
        for (Write& write : plan_.writes)
            if (write.bytes.move) {
                image_.selectImage(write.image);
                const uint8_t* bytes = bytesOf(image_, write);
                plan_.kept.emplace_back(bytes, bytes + write.bytes.size);
                write.bytes = {plan_.kept.back().data(), write.bytes.size, std::nullopt};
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
            puts_.overlapping(piece.position, end, [&](const Put& put) {
                const bool own = piece.fileIndex >= 0 && put.write == reader.ownWrite &&
                                 put.piece.fileIndex - put.piece.position == piece.fileIndex - piece.position;
                if (own)
                    return;
                const std::tuple<int, int, std::string> pair{put.write, reader.image, reader.what};
                const int64_t from = std::max(piece.position, put.piece.position);
                if (shared_.count(pair) == 0 && differs(put, from, std::min(end, put.end()) - from, reader.image))
                    shared_.insert(pair);
            });
        }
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
            const Reader reader{disk.image, file.name, file.write};
            if (file.write >= 0) {
                check(tracedFor(file.run, file.write), reader);
                continue;
            }
            // A file not written: what its lookups read and its digest for
            // the check after writing come from one walk; the digest is
            // taken first, as checking may take a moved file's bytes out
            // into the same buffer.
            file.digest = digestOf(traceAndExtract(image_, file.run, traced_));
            check(traced_, reader);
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
    Puts puts_;
    bool changesBytes_ = false;
    std::set<std::tuple<int, int, std::string>> shared_;  // write, reader's image, reader
};

}  // namespace

void refuseSharedBytes(D88File& image, const uint8_t* bytes, Plan& plan)
{
    SharingCheck(image, bytes, plan).run();
}

}  // namespace repack
