#include "RunPieces.h"

#include "D88File.h"

#include <algorithm>

namespace repack {

namespace {

struct Tracer {
    int32_t offset;  // the run's bytes before it are not the file's
    bool wantHeaders;
    std::vector<Piece> pieces;
    std::vector<int64_t> headers;
    bool headersRise = true;  // each header so far after the one before

    static void header(void* context, int64_t position)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        if (!tracer.wantHeaders)
            return;
        if (!tracer.headers.empty() && position <= tracer.headers.back())
            tracer.headersRise = false;
        tracer.headers.push_back(position);
    }
    static void data(void* context, int64_t position, int32_t length, int32_t runOffset)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        const int32_t skip = std::max(0, tracer.offset - runOffset);
        if (skip < length)
            tracer.pieces.push_back({position + skip, length - skip, runOffset + skip - tracer.offset});
    }
};

}  // namespace

std::vector<Piece> trace(D88File& image, const titledisk::FileRun& run, Pieces which)
{
    Tracer tracer{run.offset, which == Pieces::all, {}, {}};
    const int32_t end = titledisk::extractionEnd(run.offset, run.size);
    if (end < 0)
        return {};
    // About a header and a piece of data for each 256-byte sector.
    const size_t sectors = static_cast<size_t>(end / titledisk::sectorSize) + 4;
    tracer.pieces.reserve((tracer.wantHeaders ? 2 : 1) * sectors);
    if (tracer.wantHeaders)
        tracer.headers.reserve(sectors);
    titledisk::traceRun(image, run, end, {Tracer::header, Tracer::data, &tracer});
    // The reader reports each header of the walk it is on once; only a run
    // that comes back to a walk after another one (a track listed at the
    // offset of an earlier one) passes headers again, and then they do not
    // all rise.
    if (!tracer.headersRise) {
        std::sort(tracer.headers.begin(), tracer.headers.end());
        tracer.headers.erase(std::unique(tracer.headers.begin(), tracer.headers.end()), tracer.headers.end());
    }
    for (const int64_t position : tracer.headers)
        tracer.pieces.push_back({position, D88File::recordHeaderSize, -1});
    return tracer.pieces;
}

}  // namespace repack
