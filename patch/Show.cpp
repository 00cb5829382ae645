#include "Show.h"

#include "Wording.h"
#include "Words.h"

#include <set>

namespace patch {

namespace {

// The title on one line: control characters as \xNN, the rest as it is.
std::string oneLine(const std::string& title)
{
    std::string line;
    for (const char c : title) {
        const unsigned char byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? printable(std::string(1, c)) : std::string(1, c);
    }
    return line;
}

}  // namespace

std::string showPatch(const Patch& patch)
{
    std::string text = "title: " + (patch.title.empty() ? std::string("(none)") : oneLine(patch.title)) + "\n";
    text += std::string("grow: ") + (patch.grow ? "yes" : "no") + "\n";
    std::set<char> needed;
    for (const ChangedFile& file : patch.files)
        needed.insert(letterOf(file.name));
    text += "needs " + lettersWords(needed) + "\n";
    // Names in a column as wide as PROG.
    for (const ChangedFile& file : patch.files)
        text += file.name + std::string(5 - file.name.size(), ' ') +
                repack::withCommas(static_cast<int64_t>(file.original.size)) + " -> " +
                repack::byteCount(static_cast<int64_t>(file.patched.size)) + "\n";
    text += fileCount(patch.unchanged.size()) + " unchanged\n";
    return text;
}

}  // namespace patch
