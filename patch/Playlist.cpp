#include "Playlist.h"

#include <algorithm>
#include <cctype>

namespace patch {

namespace {

// Names Windows keeps for its devices, with any extension.
bool isDeviceName(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                          "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                          "LPT6", "LPT7", "LPT8", "LPT9"};
    return std::find(std::begin(devices), std::end(devices), name) != std::end(devices);
}

// At most this many bytes of the title, cut before a UTF-8 sequence.
constexpr size_t longestName = 100;

}  // namespace

std::string playlistName(const std::string& title)
{
    // Control characters and what Windows or POSIX give a meaning in names
    // become "_"; other text, UTF-8 too, stays as it is.
    std::string name;
    for (const char c : title) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool reserved = byte < 0x20 || byte == 0x7F || std::string("/\\:*?\"<>|").find(c) != std::string::npos;
        name += reserved ? '_' : c;
    }
    if (name.size() > longestName) {
        size_t cut = longestName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    // Windows drops spaces and dots at the end of a name.
    const size_t first = name.find_first_not_of(" .");
    const size_t last = name.find_last_not_of(" .");
    name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    if (name.empty() || isDeviceName(name.substr(0, name.find('.'))))
        name = "set";
    return name + ".m3u";
}

Bytes playlistOf(const TitleSet& set, const std::vector<D88Input>& dumps)
{
    // Each D88 file by the lowest letter it holds; none after E.
    std::vector<std::pair<char, size_t>> order;
    for (size_t i = 0; i < dumps.size(); ++i) {
        char lowest = 'Z';
        for (const HeldDisk& disk : set.held)
            if (disk.input == i)
                lowest = std::min(lowest, disk.kind.letter);
        order.push_back({lowest, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Bytes list;
    for (const auto& entry : order) {
        const std::string& name = dumps[entry.second].fileName;
        list.insert(list.end(), name.begin(), name.end());
        list.push_back('\r');
        list.push_back('\n');
    }
    return list;
}

}  // namespace patch
