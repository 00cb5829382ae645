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
    const std::vector<Disk> disks = readDisks(image);
    if (static_cast<int>(disks.size()) < plan.imageCount)
        plan.unreadableImage = static_cast<int>(disks.size());
    const std::set<std::string> changed = changedFiles(image, disks, handed, plan.refusals);
    for (const Disk& disk : disks)
        repackDisk(image, disk, handed, changed, options, plan);
    return plan;
}

bool writePlan(D88File& image, const Plan& plan)
{
    for (const Write& write : plan.writes) {
        D88File::WriteFault fault{};
        image.selectImage(write.image);
        if (!titledisk::writeRun(image, write.run, write.bytes.data(), static_cast<int32_t>(write.bytes.size()), fault))
            return false;
    }
    return true;
}

}  // namespace repack
