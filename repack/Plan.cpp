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
    plan.imagesBeyondRead = image.imagesBeyondRead();
    const std::vector<Disk> disks = readDisks(image);
    if (static_cast<int>(disks.size()) < plan.imageCount)
        plan.unreadableImage = static_cast<int>(disks.size());
    for (const Disk& disk : disks)
        plan.heldDisks += disk.held() ? 1 : 0;
    Sorting sorting = sortHandedFiles(image, disks, plan.unreadableImage < 0, handed, plan.refusals);
    plan.passedOver = std::move(sorting.passedOver);
    for (const Disk& disk : disks)
        repackDisk(image, disk, handed, sorting.changed, options, plan);
    return plan;
}

bool writePlan(D88File& image, const Plan& plan)
{
    for (const Write& write : plan.writes) {
        D88File::WriteFault fault{};
        image.selectImage(write.image);
        if (!titledisk::writeRun(image, write.run, write.bytes.data, static_cast<int32_t>(write.bytes.size), fault))
            return false;
    }
    return true;
}

}  // namespace repack
