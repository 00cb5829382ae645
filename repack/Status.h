// How a repack, or a patch made or applied, comes out; the command lines
// give each its exit status here, in this one place.
#ifndef D88EXTRACT_REPACK_STATUS_H
#define D88EXTRACT_REPACK_STATUS_H

namespace repack {

enum class Status {
    written,        // done: the bytes can be written (or nothing needs to be)
    failed,         // an input is no D88 file, or cannot be read
    refused,        // the edit cannot be made as asked; nothing is written
    internalError,  // the patched bytes do not read back as planned
};

// d88repack's and d88patch's exit status: 0 written, 1 failed, 2 refused,
// 3 internal error.
constexpr int exitStatus(Status status)
{
    switch (status) {
    case Status::written: return 0;
    case Status::failed: return 1;
    case Status::refused: return 2;
    case Status::internalError: return 3;
    }
    return 3;
}

}  // namespace repack

#endif
