#include "Repack.h"

#include "Check.h"
#include "D88File.h"
#include "Sharing.h"

namespace repack {

namespace {

std::string summary(const Plan& plan, size_t handed, const Names& names)
{
    std::string text;
    for (const DiskChange& change : plan.changes)
        text += describe(change) + "\n";
    if (plan.changes.empty())
        text += "no file differs from " + names.in + ": the output is a copy of it\n";
    text += std::to_string(handed) + (handed == 1 ? " file" : " files") + " of " + names.folder + " read";
    if (names.ignored > 0)
        text += ", " + std::to_string(names.ignored) + (names.ignored == 1 ? " other name" : " other names") + " ignored";
    return text + "\n";
}

}  // namespace

Outcome repackBytes(uint8_t* bytes, size_t size, const HandedFiles& handed, const Options& options,
                    const Names& names)
{
    Outcome outcome{written, "", ""};
    D88File image;
    image.openWritable(bytes, size);
    Plan plan = planRepack(image, handed, options);
    if (plan.refusals.empty())
        refuseSharedBytes(image, bytes, plan);
    if (!plan.refusals.empty()) {
        for (const Refusal& refusal : plan.refusals)
            outcome.err += "d88repack: " + describe(refusal) + "\n";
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
