// One disk's part of the plan: the changed files and PROG put in, the files
// after the first length change moved, the new file table written, all in
// place in the image's bytes.
#ifndef D88EXTRACT_REPACK_DISKREPACK_H
#define D88EXTRACT_REPACK_DISKREPACK_H

#include "Disks.h"
#include "Plan.h"

#include <set>
#include <string>

namespace repack {

// Adds the disk's expected files, and its change line or refusals, to plan.
void repackDisk(D88File& image, const Disk& disk, const HandedFiles& handed, const std::set<std::string>& changed,
                const Options& options, Plan& plan);

}  // namespace repack

#endif
