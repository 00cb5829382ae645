#include "Repack.h"

#include "Changed.h"
#include "Check.h"
#include "D88File.h"
#include "NotD88.h"
#include "Sharing.h"

namespace repack {

using titledisk::notAD88File;

Outcome repackBytes(uint8_t* bytes, size_t size, const HandedFiles& handed, const Options& options,
                    const Names& names)
{
    Outcome outcome;
    D88File image;
    image.openWritable(bytes, size);
    if (image.imageCount() == 0 || notAD88File(image)) {
        outcome.contents = image.imageCount() == 0 ? Contents::noImage : Contents::notD88File;
        outcome.status = Status::failed;
        return outcome;
    }
    Plan plan = planRepack(image, handed, options);
    outcome.refusals = caseRefusals(names.ignored);
    if (plan.heldDisks == 0) {
        plan.refusals.clear();
        outcome.contents = Contents::noTitleDisk;
    }
    if (outcome.refusals.empty() && plan.refusals.empty() && plan.heldDisks > 0)
        refuseSharedBytes(image, bytes, plan);
    outcome.refusals.insert(outcome.refusals.end(), plan.refusals.begin(), plan.refusals.end());
    if (!outcome.refusals.empty() || plan.heldDisks == 0) {
        outcome.status = Status::refused;
        return outcome;
    }
    outcome.changes = std::move(plan.changes);
    outcome.passedOver = inDiskOrder(std::move(plan.passedOver));
    outcome.imagesBeyondRead = plan.imagesBeyondRead;
    outcome.filesRead = handed.size() + static_cast<size_t>(names.unchanged);
    if (!writePlan(image, plan))
        outcome.internalError.kind = Mismatch::writeFailed;
    else if (plan.changesBytes)
        outcome.internalError = checkRepack(image, plan);
    if (outcome.internalError)
        outcome.status = Status::internalError;
    return outcome;
}

}  // namespace repack
