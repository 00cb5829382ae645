#include "PageWords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace web {

std::string countOf(int64_t count, const char* word)
{
    return std::to_string(count) + " " + word + (count == 1 || count == -1 ? "" : "s");
}

std::string hexByte(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

std::string joinedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string baseName(const std::string& name)
{
    const std::string ending = ".d88";
    if (name.size() < ending.size())
        return name;
    const size_t at = name.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[at + i])) != ending[i])
            return name;
    return name.substr(0, at);
}

std::vector<std::string> downloadNames(const std::vector<std::string>& names, const char* suffix)
{
    std::vector<std::string> bases;
    for (const std::string& name : names)
        bases.push_back(baseName(name));
    std::vector<std::string> downloads;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool shared = std::count(bases.begin(), bases.end(), bases[i]) > 1;
        downloads.push_back((shared ? names[i] : bases[i]) + suffix);
    }
    return downloads;
}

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
        size_t end = longest;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.resize(end);
    }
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

}  // namespace web
