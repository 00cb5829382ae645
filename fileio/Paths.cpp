/*
 * Splits and joins paths purely as strings, without looking at the disk; folderOf() keeps the
 * separator, so its result followed by fileNameOf() is the whole path again.
 */
#include "Paths.h"

#include "System.h"

namespace fileio {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of(sys::pathSeparators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path)
{
    return path.substr(folderOf(path).size());
}

std::string inside(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

std::string joined(const std::string& folder, const std::string& name)
{
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

std::string withoutTrailingSeparators(std::string path)
{
    // Stops at one character, so "/" stays the root, while "a//" becomes "a".
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

std::string temporaryName(const std::string& target, int attempt)
{
    // Staying in target's folder lets a later rename stay on one file system. For "out/a.bin",
    // process 42 and attempt 0, the name ends in "a.bin.42.0.tmp".
    return folderOf(target) + sys::temporaryMark + fileNameOf(target) + "." + std::to_string(sys::processId()) + "." +
           std::to_string(attempt) + ".tmp";
}

}  // namespace fileio
