#include "Repack.h"

#include "Changed.h"
#include "Check.h"
#include "D88File.h"
#include "Sharing.h"

#include <algorithm>

namespace repack {

namespace {

std::string count(size_t number, const char* one, const char* many)
{
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

// Names in the order d88extract writes a disk's files: PROG first.
std::vector<std::string> inDiskOrder(std::vector<std::string> names)
{
    const auto prog = std::find(names.begin(), names.end(), titledisk::soundDriverName);
    if (prog != names.end())
        std::rotate(names.begin(), prog, prog + 1);
    return names;
}

std::string summary(const Plan& plan, size_t handed, const Names& names)
{
    std::string text;
    for (const DiskChange& change : plan.changes)
        text += describe(change) + "\n";
    if (plan.changes.empty())
        text += "no file differs from " + names.in + ": the output is a copy of it\n";
    const size_t passed = plan.passedOver.size();
    if (passed > 0)
        text += "passed over " + count(passed, "file of a disk", "files of disks") + " that " + names.in +
                " does not hold: " + nameRuns(inDiskOrder(plan.passedOver)) + "\n";
    text += count(handed - passed, "file", "files") + " of " + names.folder + " read";
    if (passed > 0)
        text += ", " + std::to_string(passed) + " passed over";
    if (!names.ignored.empty())
        text += ", " + ignoredNames(names.ignored);
    return text + "\n";
}

}  // namespace

Outcome repackBytes(uint8_t* bytes, size_t size, const HandedFiles& handed, const Options& options,
                    const Names& names)
{
    Outcome outcome{written, "", ""};
    D88File image;
    image.openWritable(bytes, size);
    if (image.imageCount() == 0) {
        outcome.err = "d88repack: " + names.in + " holds no D88 image\n";
        outcome.status = failed;
        return outcome;
    }
    Plan plan = planRepack(image, handed, options);
    std::vector<Refusal> refusals = caseRefusals(names.ignored);
    if (plan.heldDisks == 0) {
        plan.refusals.clear();
        outcome.err = "d88repack: " + names.in + " holds no disk of this title\n";
    }
    if (refusals.empty() && plan.refusals.empty() && plan.heldDisks > 0)
        refuseSharedBytes(image, bytes, plan);
    refusals.insert(refusals.end(), plan.refusals.begin(), plan.refusals.end());
    if (!refusals.empty() || plan.heldDisks == 0) {
        outcome.err += describe(refusals);
        outcome.err += "d88repack: nothing written\n";
        outcome.status = refused;
        return outcome;
    }
    outcome.out = summary(plan, handed.size() + static_cast<size_t>(names.unchanged), names);
    const std::string problem = !writePlan(image, plan) ? "a planned write could not be made"
                                : !plan.changesBytes   ? ""
                                                       : checkRepack(image, plan);
    if (!problem.empty()) {
        outcome.err = "d88repack: internal error: the written file does not read back as intended: " + problem + "\n";
        outcome.status = internalError;
    }
    return outcome;
}

}  // namespace repack
