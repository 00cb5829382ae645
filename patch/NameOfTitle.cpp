/*
 * Turns free text into a usable file name in one pass of steps whose order matters: replace
 * characters, cut to length, trim the ends, then test for device names.
 */
#include "NameOfTitle.h"

#include <cctype>

namespace patch {

std::string fileNameOf(const std::string& text, const char* fallback)
{
    constexpr size_t longest = 100;
    std::string name;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool kept = byte >= 0x20 && byte != 0x7F && std::string("<>:\"/\\|?*").find(c) == std::string::npos;
        name += kept ? c : '_';
    }
    if (name.size() > longest) {
        // name[end] is the first byte dropped. If a three-byte character fills bytes 98 to 100,
        // end goes back from 100 to 98, its lead byte, and the whole character goes.
        size_t end = longest;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.resize(end);
    }
    // Trimmed after the cut, which can leave a space or dot at the end.
    const size_t first = name.find_first_not_of(" .");
    name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" .") - first + 1);
    std::string upper;
    for (const char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool device = upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" ||
                        (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) &&
                         upper[3] >= '1' && upper[3] <= '9');
    return name.empty() || device ? fallback : name;
}

}  // namespace patch
