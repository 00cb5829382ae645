#include "Repack.h"

#include "Check.h"
#include "D88File.h"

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
    if (!names.ignored.empty())
        text += ", " + ignoredNames(names.ignored);
    return text + "\n";
}

}  // namespace

Outcome repackBytes(Bytes in, const HandedFiles& handed, const Options& options, const Names& names)
{
    Outcome outcome{written, std::move(in), "", ""};
    D88File image;
    image.openWritable(outcome.image.data(), outcome.image.size());
    const Plan plan = planRepack(image, handed, options);
    if (!plan.refusals.empty()) {
        for (const Refusal& refusal : plan.refusals)
            outcome.err += "d88repack: " + describe(refusal) + "\n";
        outcome.err += "d88repack: nothing written\n";
        outcome.status = refused;
        outcome.image.clear();
        return outcome;
    }
    outcome.out = summary(plan, handed.size(), names);
    const std::string problem = checkRepack(image, plan);
    if (!problem.empty()) {
        outcome.err = "d88repack: internal error: the written file does not read back as intended: " + problem + "\n";
        outcome.status = internalError;
        outcome.image.clear();
    }
    return outcome;
}

}  // namespace repack
