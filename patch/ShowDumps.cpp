/*
 * Turns the findings on a set of dumps into a state for each file and a verdict for each patch.
 * The findings are made once for all patches together, as a file's chain may run through several
 * of them. The verdict is read off the file states, so these must be filled in before judging. A
 * problem of the set ends the work before a patch is looked at.
 */
#include "ShowDumps.h"

#include <algorithm>

namespace patch {

namespace {

bool inRefusal(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

FileFinding findingOf(const ChangedFile& file, size_t patch, const Findings& found)
{
    // asOriginal stands until something below says otherwise, so a file at a node before this
    // patch's link keeps it.
    FileFinding finding{FileFinding::asOriginal, file.name, {}, file.original, file.patched, 0};
    for (const repack::NoCarrier& none : found.noCarrier)
        if (inRefusal(none.files, file.name))
            finding.state = FileFinding::notGiven;
    for (const repack::SeveralCarriers& several : found.severalCarriers)
        if (inRefusal(several.files, file.name))
            finding.state = FileFinding::heldTwice;
    // Without a node there is nothing to look up; a name that has one must be in found, holder and
    // the chains too, or at() throws.
    const auto node = found.node.find(file.name);
    if (node == found.node.end())
        return finding;
    finding.found = found.found.at(file.name);
    finding.input = found.holder.at(file.name);
    // A negative node must be ruled out before the cast to size_t. With the patch at link 2, node
    // 1 stays asOriginal, while 2 and 3 are asPatched.
    if (node->second < 0)
        finding.state = FileFinding::differs;
    else if (found.chains.files.at(file.name).linkOf(patch) <= static_cast<size_t>(node->second))
        finding.state = FileFinding::asPatched;
    return finding;
}

void judge(size_t patch, const Findings& found, PatchFinding& finding)
{
    const Conflict& conflict = found.chains.conflict;
    // Conflicts come first: the files are left empty then, so the tests on them below would have
    // nothing to go on.
    if (conflict.kind != Conflict::none && (conflict.first == patch || conflict.second == patch)) {
        finding.verdict = PatchFinding::conflicts;
        finding.other = conflict.first == patch ? conflict.second : conflict.first;
        finding.file = conflict.name;
        return;
    }
    const bool stopped = std::any_of(finding.files.begin(), finding.files.end(), [](const FileFinding& file) {
        return file.state != FileFinding::asOriginal && file.state != FileFinding::asPatched;
    });
    if (stopped) {
        finding.verdict = PatchFinding::cannotApply;
        return;
    }
    // Tested after the file states, so wrongOrder is given only where each file is original or
    // patched.
    for (const WrongOrder& order : found.wrongOrder)
        if (std::find(order.order.begin(), order.order.end(), patch) != order.order.end()) {
            finding.verdict = PatchFinding::wrongOrder;
            finding.file = order.name;
            return;
        }
    const bool anyPatched = std::any_of(finding.files.begin(), finding.files.end(),
                                        [](const FileFinding& file) { return file.state == FileFinding::asPatched; });
    const bool anyOriginal = std::any_of(finding.files.begin(), finding.files.end(),
                                         [](const FileFinding& file) { return file.state == FileFinding::asOriginal; });
    // One file patched and one original gives partly.
    finding.verdict = anyPatched && anyOriginal ? PatchFinding::partly
                      : anyPatched              ? PatchFinding::applied
                                                : PatchFinding::canApply;
}

}  // namespace

bool DumpFindings::allTake() const
{
    // With a set problem patches is empty, and all_of over nothing is true, so the contents are
    // tested too.
    return setProblem.contents == repack::Contents::titleDisks &&
           std::all_of(patches.begin(), patches.end(), [](const PatchFinding& patch) {
               return patch.verdict == PatchFinding::canApply || patch.verdict == PatchFinding::applied;
           });
}

DumpFindings showOnDumps(const std::vector<GivenPatch>& patches, const std::vector<D88Input>& dumps)
{
    const Findings found = findingsOf(patches, dumps);
    DumpFindings findings;
    findings.setProblem = found.setProblem;
    if (found.setProblem.contents != repack::Contents::titleDisks)
        return findings;
    for (size_t p = 0; p < patches.size(); ++p) {
        PatchFinding finding;
        // Files are not looked at past a conflict: the dump is not read.
        if (found.chains.conflict.kind == Conflict::none)
            for (const ChangedFile& file : patches[p].patch.files)
                finding.files.push_back(findingOf(file, p, found));
        judge(p, found, finding);
        findings.patches.push_back(std::move(finding));
    }
    return findings;
}

}  // namespace patch
