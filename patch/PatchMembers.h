// The members of a patch as the patch file's content holds them and as
// show --json prints them, written in this one place: the texts, grow, each
// changed file with the size and SHA-256 of both sides, and every unchanged
// file.
#ifndef D88EXTRACT_PATCH_PATCHMEMBERS_H
#define D88EXTRACT_PATCH_PATCHMEMBERS_H

#include "Patch.h"

#include <nlohmann/json.hpp>

namespace patch {

// Each delta as its bytes (the file's content; an empty one where there is
// none), or as its size (for scripts; none where there is none).
enum class DeltasAs { bytes, sizes };

nlohmann::ordered_json patchMembers(const Patch& patch, DeltasAs deltas);

}  // namespace patch

#endif
