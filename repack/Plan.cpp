#include "Plan.h"

#include "Changed.h"
#include "D88File.h"
#include "DiskRepack.h"
#include "Disks.h"
#include "Extracted.h"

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

const uint8_t* bytesOf(D88File& image, const Write& write)
{
    return write.bytes.move ? extractInPlace(image, write.bytes.move->from).bytes : write.bytes.data;
}

// A moved file's bytes are taken from its old run as it is written, so no
// write may come before it that lands on that run. Within one disk the
// files keep their order and neither the old nor the new layout overlaps
// itself: a write lands on the old run of a later file only if that one
// moves forward (to start after where the write ends), and on the old run
// of an earlier file only if that one moves back. So the moves forward go
// first, from the last to the first as memmove copies forward, each before
// every write of an earlier file; then all other writes in the plan's
// order, each file moving back before the later ones that may cover its
// old run. A move forward never lands on the old run of a file moving
// back: it starts after its own old run, which lies after theirs. A file
// whose new run overlaps its own old run is taken out whole before it is
// written. Other disks' writes land on other bytes; where a damaged image
// breaks any of this, the sharing check leaves no moves (see Sharing.h).
std::vector<int> writeOrder(const Plan& plan)
{
    const int count = static_cast<int>(plan.writes.size());
    const auto forward = [&plan](int w) {
        const std::optional<Move>& move = plan.writes[static_cast<size_t>(w)].bytes.move;
        return move && move->forward;
    };
    std::vector<int> order;
    order.reserve(plan.writes.size());
    for (int w = count - 1; w >= 0; --w)
        if (forward(w))
            order.push_back(w);
    for (int w = 0; w < count; ++w)
        if (!forward(w))
            order.push_back(w);
    return order;
}

bool writePlan(D88File& image, const Plan& plan)
{
    for (const int w : writeOrder(plan)) {
        const Write& write = plan.writes[static_cast<size_t>(w)];
        image.selectImage(write.image);
        const uint8_t* bytes = bytesOf(image, write);
        D88File::WriteFault fault{};
        if ((bytes == nullptr && write.bytes.size > 0) ||
            !titledisk::writeRun(image, write.run, bytes, static_cast<int32_t>(write.bytes.size), fault))
            return false;
    }
    return true;
}

}  // namespace repack
