// The tools' UTF-8 names as std::filesystem paths, and back. On Windows a
// path built from a plain std::string would take it as text of the C
// library's code page, and string() would give one back in it: neither
// holds every name, so the layer, and everything above it that lists or
// makes folders through std::filesystem, converts through these.
#ifndef D88EXTRACT_FILEIO_FSPATH_H
#define D88EXTRACT_FILEIO_FSPATH_H

#include <filesystem>
#include <string>

namespace fileio {

inline std::filesystem::path fsPath(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

inline std::string utf8Of(const std::filesystem::path& path)
{
    return path.u8string();
}

}  // namespace fileio

#endif
