#include "Plan.h"

#include "Changed.h"
#include "D88File.h"
#include "DiskRepack.h"
#include "Disks.h"

namespace repack {

Plan planRepack(D88File& image, const HandedFiles& handed, const Options& options)
{
    Plan plan;
    plan.imageCount = image.imageCount();
    // Every file is copied out before anything is patched.
    const std::vector<Disk> disks = readDisks(image);
    const std::set<std::string> changed = changedFiles(disks, handed, plan.refusals);
    for (const Disk& disk : disks)
        repackDisk(image, disk, handed, changed, options, plan);
    return plan;
}

}  // namespace repack
