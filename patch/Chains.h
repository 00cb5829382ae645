// Several patches applied together, each to the result of the ones before
// it: the changes they make to each file, put in one chain from the file's
// first original to its last patched bytes. A patch whose original of a
// file is an earlier patch's patched bytes continues that file (an update,
// a fix on top of a translation); two that change a file and do not chain
// conflict. As data; ApplyWording.cpp puts it into words.
#ifndef D88EXTRACT_PATCH_CHAINS_H
#define D88EXTRACT_PATCH_CHAINS_H

#include "Patch.h"

#include <map>
#include <string>
#include <vector>

namespace patch {

// A patch as it was given: the name messages give it (its path) and itself.
struct GivenPatch {
    std::string name;
    Patch patch;
};

// The changes made to one file, in chain order: nodes[0] is the first
// original, nodes[i] what link i gives. A change that several patches make
// alike is one link.
struct FileChain {
    std::string name;
    std::vector<Digest> nodes;
    std::vector<const ChangedFile*> changes;   // changes[i - 1] gives nodes[i]
    std::vector<std::vector<size_t>> makers;   // makers[i - 1]: the patches that make it, in the order given

    // The link the patch makes (1 for the first), 0 when it does not change the file.
    size_t linkOf(size_t patch) const;
    // Where bytes of this digest stand: the node they are, or -1 off the chain.
    int nodeOf(const Digest& digest) const;
    // The patches that change the file, in chain order.
    std::vector<size_t> inChainOrder() const;
};

// Two patches that change one file and do not chain.
struct Conflict {
    enum Kind {
        none,
        sameOriginal,         // from the same original to different bytes
        differentOriginals,   // from originals neither chains to
    } kind = none;
    std::string name;
    size_t first = 0, second = 0;  // the patches, in the order given
};

struct Chains {
    std::map<std::string, FileChain> files;  // every file a patch changes, by name
    Conflict conflict;                       // the first found; files is then incomplete
};

Chains chainsOf(const std::vector<GivenPatch>& patches);

}  // namespace patch

#endif
