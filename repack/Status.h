// How a repack, or a patch made or applied, comes out. The command lines
// give each its exit status (cli/OutcomeExit.h).
#ifndef D88EXTRACT_REPACK_STATUS_H
#define D88EXTRACT_REPACK_STATUS_H

namespace repack {

enum class Status {
    written,        // done: the bytes can be written (or nothing needs to be)
    failed,         // an input is no D88 file, or cannot be read
    refused,        // the edit cannot be made as asked; nothing is written
    internalError,  // the patched bytes do not read back as planned
};

}  // namespace repack

#endif
