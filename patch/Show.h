// d88patch show: what a patch changes, in words.
#ifndef D88EXTRACT_PATCH_SHOW_H
#define D88EXTRACT_PATCH_SHOW_H

#include "Patch.h"

#include <string>

namespace patch {

// The title (UTF-8), grow, the disks the patch needs, each changed file with
// its sizes and the number of unchanged files, as printed on standard output.
std::string showPatch(const Patch& patch);

}  // namespace patch

#endif
