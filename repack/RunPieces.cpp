#include "RunPieces.h"

#include "D88File.h"

#include <algorithm>

namespace repack {

namespace {

struct Tracer {
    int32_t offset;  // the run's bytes before it are not the file's
    bool headers;    // whether the headers are wanted
    std::vector<Piece> pieces;

    // Each sector of a run is looked up by a walk from its track's first
    // record, so a run passes the same headers again and again. A walk's
    // positions only grow, and walks from the same start are the same walk:
    // a header up to the furthest one already taken from that start is
    // taken once. A lookup ends with its data (or the run with it).
    struct Walk {
        int64_t start, furthest;
    };
    std::vector<Walk> walks;
    size_t walk = 0;
    bool walkStarts = true;

    static void header(void* context, int64_t position)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        if (!tracer.headers)
            return;
        if (tracer.walkStarts) {
            tracer.walkStarts = false;
            tracer.walk = 0;
            while (tracer.walk < tracer.walks.size() && tracer.walks[tracer.walk].start != position)
                ++tracer.walk;
            if (tracer.walk == tracer.walks.size())
                tracer.walks.push_back({position, -1});
        }
        Walk& walk = tracer.walks[tracer.walk];
        if (position <= walk.furthest)
            return;
        walk.furthest = position;
        tracer.pieces.push_back({position, D88File::recordHeaderSize, -1});
    }
    static void data(void* context, int64_t position, int32_t length, int32_t runOffset)
    {
        Tracer& tracer = *static_cast<Tracer*>(context);
        tracer.walkStarts = true;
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
    tracer.pieces.reserve((tracer.headers ? 2 : 1) * static_cast<size_t>(end / titledisk::sectorSize) + 8);
    titledisk::traceRun(image, run, end, {Tracer::header, Tracer::data, &tracer});
    return tracer.pieces;
}

}  // namespace repack
