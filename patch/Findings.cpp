/*
 * Judges several patches against one dump and gathers the results in a Findings. The chains are
 * built first and the dump read second; a conflict or a problem with the set ends the work there.
 * After that each step feeds the next: the holders say where to look for each file, its digest
 * gives its node in the chain, and the nodes show whether the order works and whether a patch is
 * partly applied.
 */
#include "Findings.h"

#include <algorithm>

namespace patch {

namespace {

// The dump that holds each changed file's disk, where exactly one does.
void findHolders(const std::vector<D88Input>& dumps, Findings& found)
{
    std::map<char, Names> byLetter;
    for (const auto& [name, chain] : found.chains.files)
        byLetter[letterOf(name)].push_back(name);
    // Going by letter reports a disk once with all its files. Files of a disk with no carrier or
    // several get no holder, and therefore no node either, which the later steps have to allow
    // for.
    for (const auto& [letter, names] : byLetter) {
        const std::vector<const HeldDisk*> carriers = found.set.holders(letter);
        if (carriers.empty())
            found.noCarrier.push_back({names, repack::diskOfName(names.front()), found.set.imagesBeyondRead});
        else if (carriers.size() > 1)
            found.severalCarriers.push_back(severalCarriers(names, carriers, dumps));
        else
            for (const std::string& name : names)
                found.holder[name] = carriers.front()->input;
    }
}

// Where each held file stands in its chain.
void findNodes(Findings& found)
{
    for (const auto& [name, input] : found.holder) {
        const FileChain& chain = found.chains.files.at(name);
        const Digest now = digestIn(found.set.folders[input], name);
        // A file is patched only at the last node: in a chain of three nodes, node 2 counts as
        // patched (2 + 1 == 3), while 0 and 1 are still to patch. A negative node means that the
        // bytes match none of them.
        const int node = chain.nodeOf(now);
        found.found[name] = now;
        found.node[name] = node;
        if (node < 0)
            found.different.push_back({input, name, now, chain.nodes.front(), chain.nodes.back()});
        else
            (static_cast<size_t>(node) + 1 == chain.nodes.size() ? found.patched : found.toPatch).push_back(name);
    }
}

// Each patch in turn applies its links still to come: in the order given,
// they must follow the chain.
void checkOrder(size_t patchCount, Findings& found)
{
    for (const auto& [name, node] : found.node) {
        if (node < 0)
            continue;
        const FileChain& chain = found.chains.files.at(name);
        size_t reached = static_cast<size_t>(node);
        bool inOrder = true;
        for (size_t p = 0; p < patchCount; ++p) {
            const size_t link = chain.linkOf(p);
            // A link at or below the file's node is already in the dump, so its place in the order
            // given no longer matters.
            if (link <= static_cast<size_t>(node))
                continue;
            // From node 0, links given as 1, 2 raise reached to 1 and then 2, which is in order.
            // Given as 2, 1, reached is 2 when link 1 comes, and 1 < 2 makes the order wrong.
            inOrder = inOrder && link >= reached;
            reached = std::max(reached, link);
        }
        if (!inOrder)
            found.wrongOrder.push_back({name, chain.inChainOrder()});
    }
}

// Each patch's files: at or past its link, or before it.
void checkPartly(const std::vector<GivenPatch>& patches, Findings& found)
{
    for (size_t p = 0; p < patches.size(); ++p) {
        PartlyApplied standing{p, {}, {}};
        for (const ChangedFile& file : patches[p].patch.files) {
            const size_t link = found.chains.files.at(file.name).linkOf(p);
            (link <= static_cast<size_t>(found.node.at(file.name)) ? standing.patched : standing.toPatch)
                .push_back(file.name);
        }
        if (!standing.patched.empty() && !standing.toPatch.empty())
            found.partly.push_back(std::move(standing));
    }
}

}  // namespace

// patched and toPatch play no part here: a dump that already holds every file patched is no reason
// to refuse.
bool Findings::refused() const
{
    return !sameFileName.empty() || chains.conflict.kind != Conflict::none ||
           setProblem.contents != repack::Contents::titleDisks || !noCarrier.empty() || !severalCarriers.empty() ||
           !different.empty() || !wrongOrder.empty() || !partly.empty();
}

Findings findingsOf(const std::vector<GivenPatch>& patches, const std::vector<D88Input>& dumps)
{
    Findings found;
    found.chains = chainsOf(patches);
    if (found.chains.conflict.kind != Conflict::none)
        return found;
    found.setProblem = readSet(dumps, found.set);
    if (found.setProblem.contents != repack::Contents::titleDisks)
        return found;
    findHolders(dumps, found);
    findNodes(found);
    checkOrder(patches.size(), found);
    // checkPartly looks up a node for each file of each patch and casts it to size_t. A file
    // without a holder would make at() throw, and a node of -1 would become the largest size_t and
    // pass as patched, so it runs only when neither can occur.
    if (found.noCarrier.empty() && found.severalCarriers.empty() && found.different.empty())
        checkPartly(patches, found);
    return found;
}

}  // namespace patch
