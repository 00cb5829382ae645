// The check made once the plan's writes are made, before anything is
// written out: the patched bytes, walked as d88extract walks them, must give
// every disk's files as the plan intends. What differs is data here; the
// internal error's words are in OutcomeWording.cpp.
#ifndef D88EXTRACT_REPACK_CHECK_H
#define D88EXTRACT_REPACK_CHECK_H

#include "Plan.h"

#include <cstdint>
#include <string>

namespace repack {

struct Mismatch {
    enum Kind {
        none,               // every disk reads as intended
        writeFailed,        // a planned write could not be made
        imageCount,         // the written file holds another number of images (got, wanted)
        tableUnread,        // image's file table does not read as before
        fileCount,          // image's table lists another number of files (got, wanted)
        otherName,          // image's table lists listed where file was intended
        otherBytes,         // file of image comes out with other bytes of the same length
        otherSize,          // file of image comes out of another size, or as no file (got, wanted)
        unreadTableReads,   // image's table, which did not read before, now does
    } kind = none;
    int image = -1;
    std::string file;    // the file concerned ("PROG" for the sound driver)
    std::string listed;  // otherName: the name the table lists instead
    int64_t got = 0;
    int64_t wanted = 0;
    bool gotFile = true;     // otherSize: a file comes out at all
    bool wantedFile = true;  // otherSize: a file was intended at all

    explicit operator bool() const { return kind != none; }
};

// What differs first when out is read as the plan intends; none when
// every disk reads so.
Mismatch checkRepack(D88File& out, const Plan& plan);

}  // namespace repack

#endif
