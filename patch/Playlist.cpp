/*
 * Names the playlist and builds its bytes in memory, sorting the dumps by the disks they hold.
 */
#include "Playlist.h"

#include "NameOfTitle.h"

#include <algorithm>

namespace patch {

std::string playlistName(const std::string& title)
{
    return fileNameOf(title, "set") + ".m3u";
}

D88Bytes playlistOf(const TitleSet& set, const std::vector<D88Input>& dumps)
{
    // Each D88 file by the lowest letter it holds; none after E.
    std::vector<std::pair<char, size_t>> order;
    for (size_t i = 0; i < dumps.size(); ++i) {
        // Stays Z for a dump that holds no disk of the set, which sorts it behind the others.
        char lowest = 'Z';
        for (const HeldDisk& disk : set.held)
            if (disk.input == i)
                lowest = std::min(lowest, disk.kind.letter);
        order.push_back({lowest, i});
    }
    // Stable, so dumps with the same letter keep their given order. Dumps holding C, then A and B,
    // then nothing get C, A and Z, and are listed second, first, third.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    D88Bytes list;
    for (const auto& entry : order) {
        const std::string& name = dumps[entry.second].fileName;
        list.insert(list.end(), name.begin(), name.end());
        list.push_back('\r');
        list.push_back('\n');
    }
    return list;
}

}  // namespace patch
