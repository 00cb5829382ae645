// The D88 files the d88patch fuzz target and its seed maker share: the
// builder's five-disk sample set as the translator has it (one file) and as
// a player has it (one file per disk), and what d88extract takes out of it.
#ifndef D88EXTRACT_FUZZ_PATCHSET_H
#define D88EXTRACT_FUZZ_PATCHSET_H

#include "D88Builder.h"
#include "TitleDisk.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace fuzz_patch {

inline patch::D88Bytes d88FileOf(const std::vector<d88::Image>& images)
{
    const repack::Bytes bytes = d88::build(images);
    return {bytes.begin(), bytes.end()};
}

inline std::vector<patch::D88Input> wholeSet()
{
    return {{"set.d88", "set.d88", d88FileOf(d88::titleImages(d88::bundledSampleSet()))}};
}

inline std::vector<patch::D88Input> splitSet()
{
    std::vector<patch::D88Input> split;
    const std::vector<d88::Image> images = d88::titleImages(d88::bundledSampleSet());
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string name = std::string("disk") + static_cast<char>('A' + i) + ".d88";
        split.push_back({name, name, d88FileOf({images[i]})});
    }
    return split;
}

// What d88extract writes from the D88 files, in order, into one folder.
inline repack::HandedFiles extracted(const std::vector<patch::D88Input>& inputs)
{
    patch::TitleSet set;
    patch::readSet(inputs, set);
    repack::HandedFiles files;
    const patch::Folder folder = patch::oneFolder(set);
    for (const auto& entry : folder)
        files[entry.name] = patch::bytesIn(inputs, folder, entry.name);
    return files;
}

}  // namespace fuzz_patch

#endif
