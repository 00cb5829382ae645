/*
 * Builds the counts, lists and download names from which the page's other texts are put together.
 * The functions keep no state, and downloadNames relies on baseName to take off the ending that
 * its suffix replaces.
 */
#include "PageWords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace web {

std::string countOf(int64_t count, const char* word)
{
    // The plural is a bare "s", so word has to be one that forms it that way.
    return std::to_string(count) + " " + word + (count == 1 || count == -1 ? "" : "s");
}

std::string hexByte(int value)
{
    char text[16];
    // Two digits are the least, not the most: 10 gives "0A", but 256 gives "100".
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
    // tolower is defined only for unsigned char values and EOF, hence the cast for bytes above
    // 127.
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
        // Bases are compared with case kept. a.d88 and a.D88 share "a" and become
        // a.d88-repacked.d88 and a.D88-repacked.d88.
        const bool shared = std::count(bases.begin(), bases.end(), bases[i]) > 1;
        downloads.push_back((shared ? names[i] : bases[i]) + suffix);
    }
    return downloads;
}

}  // namespace web
