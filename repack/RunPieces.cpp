#include "RunPieces.h"

#include "D88File.h"

#include <algorithm>

namespace repack {

namespace {

class Tracer {
public:
    // For a run read up to end (nothing read where it is negative), into
    // pieces, whose room is kept.
    Tracer(const titledisk::FileRun& run, int32_t end, Pieces which, std::vector<Piece>& pieces)
        : offset_(run.offset), wantHeaders_(which == Pieces::all), pieces_(pieces)
    {
        pieces_.clear();
        if (end < 0)
            return;
        // About a header and a piece of data for each 256-byte sector.
        const size_t sectors = static_cast<size_t>(end / titledisk::sectorSize) + 4;
        pieces_.reserve((wantHeaders_ ? 2 : 1) * sectors);
        if (wantHeaders_)
            headers_.reserve(sectors);
    }

    D88File::RunTrace calls() { return {header, data, this}; }

    // The data pieces are followed by each header once.
    void finish()
    {
        // The reader reports each header of the walk it is on once; only a
        // run that comes back to a walk after another one (a track listed
        // at the offset of an earlier one) passes headers again, and then
        // they do not all rise.
        if (!headersRise_) {
            std::sort(headers_.begin(), headers_.end());
            headers_.erase(std::unique(headers_.begin(), headers_.end()), headers_.end());
        }
        for (const int64_t position : headers_)
            pieces_.push_back({position, D88File::recordHeaderSize, -1});
    }

private:
    static void header(void* context, int64_t position)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        if (!tracer.wantHeaders_)
            return;
        if (!tracer.headers_.empty() && position <= tracer.headers_.back())
            tracer.headersRise_ = false;
        tracer.headers_.push_back(position);
    }
    static void data(void* context, int64_t position, int32_t length, int32_t runOffset)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        const int32_t skip = std::max(0, tracer.offset_ - runOffset);
        if (skip < length)
            tracer.pieces_.push_back({position + skip, length - skip, runOffset + skip - tracer.offset_});
    }

    int32_t offset_;  // the run's bytes before it are not the file's
    bool wantHeaders_;
    std::vector<Piece>& pieces_;
    std::vector<int64_t> headers_;
    bool headersRise_ = true;  // each header so far after the one before
};

}  // namespace

std::vector<Piece> trace(D88File& image, const titledisk::FileRun& run, Pieces which)
{
    const int32_t end = titledisk::extractionEnd(run.offset, run.size);
    if (end < 0)
        return {};
    std::vector<Piece> pieces;
    Tracer tracer(run, end, which, pieces);
    titledisk::traceRun(image, run, end, tracer.calls());
    tracer.finish();
    // A copy takes no more room than the pieces need: callers keep many.
    return std::vector<Piece>(pieces.begin(), pieces.end());
}

ExtractedView traceAndExtract(D88File& image, const titledisk::FileRun& run, std::vector<Piece>& pieces)
{
    Tracer tracer(run, titledisk::extractionEnd(run.offset, run.size), Pieces::all, pieces);
    const D88File::RunTrace calls = tracer.calls();
    const ExtractedView file = extractInPlace(image, run, &calls);
    tracer.finish();
    return file;
}

}  // namespace repack
