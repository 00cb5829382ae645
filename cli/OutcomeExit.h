// The exit status of each way a repack, or a patch made or applied, comes
// out: the one mapping d88repack, d88patch and the page share.
#ifndef D88EXTRACT_CLI_OUTCOMEEXIT_H
#define D88EXTRACT_CLI_OUTCOMEEXIT_H

#include "ExitStatus.h"
#include "Status.h"

namespace cli {

constexpr Exit exitOf(repack::Status status)
{
    switch (status) {
    case repack::Status::written: return success;
    case repack::Status::failed: return failure;
    case repack::Status::refused: return refused;
    case repack::Status::internalError: return internalError;
    }
    return internalError;
}

}  // namespace cli

#endif
