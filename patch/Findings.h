// What several patches find in a player's dump, judged before anything is
// done: the patches' chains (Chains.h), the dump's D88 files read as
// d88extract takes them (TitleSet.h), and where each changed file stands in
// its chain. apply refuses on any of it; show tells it patch by patch.
#ifndef D88EXTRACT_PATCH_FINDINGS_H
#define D88EXTRACT_PATCH_FINDINGS_H

#include "Carriers.h"
#include "Chains.h"
#include "TitleSet.h"

#include <map>
#include <string>
#include <vector>

namespace patch {

using Names = std::vector<std::string>;

// A changed file that the dump holds as none of the bytes of its chain.
struct DifferentFile {
    size_t input;  // the dump's D88 file that holds it
    std::string name;
    Digest found, original, patched;  // the chain's first original and last patched bytes
};

// A chain given in an order in which its links cannot be applied to the
// dump: a link before the one it is made on.
struct WrongOrder {
    std::string name;
    std::vector<size_t> order;  // the patches that change it, in the order that works
};

// A patch of which the dump holds some files patched and others not.
struct PartlyApplied {
    size_t patch;
    Names patched, toPatch;
};

struct Findings {
    // Refusals, each kind in the order found.
    std::vector<size_t> sameFileName;  // two dumps whose copies would take one name (apply's; judged first)
    SetProblem setProblem;             // a dump that holds no image or no disk of the title
    std::vector<repack::NoCarrier> noCarrier;              // changed files of disks no dump holds, by letter
    std::vector<repack::SeveralCarriers> severalCarriers;  // and of disks several hold, by letter
    std::vector<DifferentFile> different;
    std::vector<WrongOrder> wrongOrder;
    std::vector<PartlyApplied> partly;

    Names patched, toPatch;  // changed files the dump holds at their last link, and the others

    Chains chains;  // and its conflict: two patches that do not chain, judged before the dump is read
    TitleSet set;
    std::map<std::string, size_t> holder;  // each changed file held once: the dump that holds it
    std::map<std::string, int> node;       // and the node of its chain it is at (-1: none)
    std::map<std::string, Digest> found;   // and its digest there

    // Whether the patches cannot be applied as the dump stands.
    bool refused() const;
};

Findings findingsOf(const std::vector<GivenPatch>& patches, const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
