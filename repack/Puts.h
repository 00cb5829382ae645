// The bytes every planned write puts in, by position in the image's bytes,
// for finding the writes that land on the bytes some lookup reads.
#ifndef D88EXTRACT_REPACK_PUTS_H
#define D88EXTRACT_REPACK_PUTS_H

#include "RunPieces.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace repack {

// Bytes a write puts in: the piece of its run (data only) that takes the
// write's bytes from piece.fileIndex on.
struct Put {
    Piece piece;
    int write;

    int64_t end() const { return piece.position + piece.length; }
};

class Puts {
public:
    // The puts of each write are added after a call for it, in the order of
    // its run, and then sorted once.
    void startWrite() { blockStarts_.push_back(puts_.size()); }
    void add(const Put& put);
    void sortByStart();

    // Calls visit with every put that shares a byte with [position, end).
    template <class Visit>
    void overlapping(int64_t position, int64_t end, Visit visit)
    {
        for (size_t i = firstReaching(position); i < puts_.size() && puts_[i].piece.position < end; ++i)
            if (puts_[i].end() > position)
                visit(puts_[i]);
    }

private:
    size_t firstReaching(int64_t at);

    std::vector<Put> puts_;  // by position once sorted
    std::vector<size_t> blockStarts_;
    int64_t longest_ = 0;
    size_t hint_ = 0;  // where the last search for a put ended
};

}  // namespace repack

#endif
