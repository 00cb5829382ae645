/*
 * Sorts out file names by one parser, TitleFileName::parse, so that what counts as a title name,
 * its disk and its place in the order cannot disagree. No file contents are looked at here.
 */
#include "HandedFiles.h"

#include "DiskView.h"
#include "FileTable.h"
#include "TitleFileName.h"

#include <algorithm>

namespace repack {

namespace {

using titledisk::TitleFileName;

bool parsed(const std::string& text, TitleFileName& name)
{
    return TitleFileName::parse(text.data(), text.size(), name);
}

}  // namespace

bool isTitleFileName(const std::string& name)
{
    TitleFileName parsedName;
    return parsed(name, parsedName);
}

std::string titleNameInOtherCase(const std::string& name)
{
    std::string upper = name;
    // Only ASCII a to z are raised, whatever the locale. "c03" becomes "C03" and is returned;
    // "C03" is unchanged by this and gives "".
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper != name && isTitleFileName(upper) ? upper : "";
}

titledisk::DiskKind diskOfName(const std::string& name)
{
    TitleFileName parsedName;
    // A name that does not parse gets the same answer as PROG, so check isTitleFileName first
    // where that matters.
    return parsed(name, parsedName) ? parsedName.disk() : titledisk::DiskKind{0, 'A'};
}

std::vector<std::string> inDiskOrder(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names of no title file go last, so that the order stays a strict
        // weak one whatever the names.
        TitleFileName first;
        TitleFileName second;
        const bool firstParsed = parsed(a, first);
        if (firstParsed != parsed(b, second))
            return firstParsed;
        // Two names that both fail to parse compare as equal, and the stable sort leaves them in
        // the order they came.
        return firstParsed && titledisk::writtenBefore(first, second);
    });
    return names;
}

}  // namespace repack
