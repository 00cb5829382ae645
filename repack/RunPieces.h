// What d88extract's lookups for a file look at, over bytes in memory: the
// record headers its walks pass and the bytes it takes for the file. Two
// lookups that look at the same byte share it; see Sharing.h.
#ifndef D88EXTRACT_REPACK_RUNPIECES_H
#define D88EXTRACT_REPACK_RUNPIECES_H

#include "DiskView.h"
#include "Extracted.h"

#include <cstdint>
#include <vector>

namespace repack {

// A record header a walk passes (fileIndex -1), or bytes taken for the
// file, landing at fileIndex of it.
struct Piece {
    int64_t position;
    int32_t length;
    int32_t fileIndex;
};

enum class Pieces { all, dataOnly };

// The pieces of the run as d88extract reads the file (of the image
// selected), each header once however many walks pass it; with dataOnly
// the bytes taken alone.
std::vector<Piece> trace(D88File& image, const titledisk::FileRun& run, Pieces which = Pieces::all);

// The file taken out of its run in place (see extractInPlace) and, from
// that same walk, into pieces (its room kept for the next) what trace
// gives.
ExtractedView traceAndExtract(D88File& image, const titledisk::FileRun& run, std::vector<Piece>& pieces);

}  // namespace repack

#endif
