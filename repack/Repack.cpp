#include "Repack.h"

#include "Check.h"
#include "D88File.h"

#include <algorithm>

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

// An edit saved as "c03" would be ignored without a word of its own.
std::vector<Refusal> caseRefusals(const std::vector<std::string>& ignored)
{
    std::vector<Refusal> refusals;
    for (const std::string& name : ignored) {
        const std::string titleName = titleNameInOtherCase(name);
        if (titleName.empty())
            continue;
        Refusal refusal;
        refusal.reason = Reason::letterCase;
        refusal.file = name;
        refusal.titleName = titleName;
        refusals.push_back(refusal);
    }
    std::sort(refusals.begin(), refusals.end(),
              [](const Refusal& a, const Refusal& b) { return a.file < b.file; });
    return refusals;
}

}  // namespace

Outcome repackBytes(Bytes in, const HandedFiles& handed, const Options& options, const Names& names)
{
    Outcome outcome{written, std::move(in), "", ""};
    D88File image;
    image.openWritable(outcome.image.data(), outcome.image.size());
    const Plan plan = planRepack(image, handed, options);
    std::vector<Refusal> refusals = caseRefusals(names.ignored);
    refusals.insert(refusals.end(), plan.refusals.begin(), plan.refusals.end());
    if (!refusals.empty()) {
        for (const Refusal& refusal : refusals)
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
