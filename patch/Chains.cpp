#include "Chains.h"

#include <algorithm>

namespace patch {

namespace {

// One distinct change of a file, and the patches that make it.
struct Edge {
    const ChangedFile* change;
    std::vector<size_t> makers;
    bool onChain = false;
};

Conflict conflictOf(Conflict::Kind kind, const std::string& name, size_t a, size_t b)
{
    return {kind, name, std::min(a, b), std::max(a, b)};
}

// The edges put in one chain from the first one's root; a conflict where
// they do not form one.
Conflict chain(const std::string& name, std::vector<Edge>& edges, FileChain& file)
{
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            if (edges[i].change->original == edges[j].change->original)
                return conflictOf(Conflict::sameOriginal, name, edges[i].makers.front(), edges[j].makers.front());
    const auto into = [&](const Digest& node) {
        return std::find_if(edges.begin(), edges.end(), [&](const Edge& edge) { return edge.change->patched == node; });
    };
    const auto outOf = [&](const Digest& node) {
        return std::find_if(edges.begin(), edges.end(), [&](const Edge& edge) { return edge.change->original == node; });
    };
    // Back from the first edge to the root, then forward along the chain;
    // a walk longer than the edges goes round a circle.
    Digest root = edges.front().change->original;
    size_t steps = 0;
    for (auto back = into(root); back != edges.end() && steps <= edges.size(); back = into(root), ++steps)
        root = back->change->original;
    file.nodes = {root};
    for (auto next = outOf(root); next != edges.end() && !next->onChain; next = outOf(file.nodes.back())) {
        next->onChain = true;
        file.nodes.push_back(next->change->patched);
        file.changes.push_back(next->change);
        file.makers.push_back(next->makers);
    }
    for (const Edge& edge : edges)
        if (!edge.onChain)
            return conflictOf(Conflict::differentOriginals, name, edges.front().makers.front(), edge.makers.front());
    return {};
}

}  // namespace

size_t FileChain::linkOf(size_t patch) const
{
    for (size_t i = 0; i < makers.size(); ++i)
        if (std::find(makers[i].begin(), makers[i].end(), patch) != makers[i].end())
            return i + 1;
    return 0;
}

int FileChain::nodeOf(const Digest& digest) const
{
    // The last node with it: a chain that comes back to bytes it had counts
    // as furthest along.
    for (size_t i = nodes.size(); i-- > 0;)
        if (nodes[i] == digest)
            return static_cast<int>(i);
    return -1;
}

std::vector<size_t> FileChain::inChainOrder() const
{
    std::vector<size_t> order;
    for (const std::vector<size_t>& link : makers)
        order.insert(order.end(), link.begin(), link.end());
    return order;
}

Chains chainsOf(const std::vector<GivenPatch>& patches)
{
    std::map<std::string, std::vector<Edge>> edges;
    for (size_t p = 0; p < patches.size(); ++p)
        for (const ChangedFile& change : patches[p].patch.files) {
            std::vector<Edge>& file = edges[change.name];
            const auto same = std::find_if(file.begin(), file.end(), [&](const Edge& edge) {
                return edge.change->original == change.original && edge.change->patched == change.patched;
            });
            if (same != file.end())
                same->makers.push_back(p);
            else
                file.push_back({&change, {p}});
        }
    Chains chains;
    for (auto& [name, fileEdges] : edges) {
        FileChain file;
        file.name = name;
        const Conflict conflict = chain(name, fileEdges, file);
        if (conflict.kind != Conflict::none && (chains.conflict.kind == Conflict::none ||
                                                 conflict.first < chains.conflict.first))
            chains.conflict = conflict;
        chains.files[name] = std::move(file);
    }
    return chains;
}

}  // namespace patch
