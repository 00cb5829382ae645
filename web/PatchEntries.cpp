/*
 * Sorts the entries of a patch folder, given by path, into its JSON, its files and the names that
 * are not plain files. Paths are split into names, hidden and macOS entries are dropped, and one
 * enclosing folder is skipped where the patch lies inside it. The kept entries point into the
 * caller's map until their bytes are copied into the result.
 */
#include "PatchEntries.h"

#include <algorithm>
#include <vector>

namespace web {

namespace {

struct Entry {
    std::vector<std::string> parts;  // the path's names, no empty ones
    bool folder;
    const repack::Bytes* bytes;
};

std::vector<std::string> partsOf(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // min turns "not found" into the path's end, so the last name is taken too and the loop
        // then ends; "a//b/" gives a and b.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Dot files (and dot folders with all they hold) and macOS's __MACOSX/.
bool leftOut(const std::vector<std::string>& parts)
{
    // Dropping paths without names, such as "/", is what lets the functions below call
    // parts.front().
    if (parts.empty() || parts.front() == "__MACOSX")
        return true;
    return std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return part[0] == '.'; });
}

bool atTop(const std::vector<Entry>& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) {
        return entry.parts.front() == patch::jsonName || entry.parts.front() == patch::filesFolder;
    });
}

// The one folder every entry is in; "" where there is none.
std::string oneFolder(const std::vector<Entry>& entries)
{
    if (entries.empty())
        return "";
    const std::string& first = entries.front().parts.front();
    // A plain file at the top rules out an enclosing folder, while the folder's own entry, such as
    // "set/", fits.
    for (const Entry& entry : entries)
        if (entry.parts.front() != first || (entry.parts.size() == 1 && !entry.folder))
            return "";
    return first;
}

}  // namespace

patch::PatchContents patchContentsOf(const std::map<std::string, repack::Bytes>& entries)
{
    std::vector<Entry> kept;
    for (const auto& [path, bytes] : entries) {
        Entry entry{partsOf(path), !path.empty() && path.back() == '/', &bytes};
        if (!leftOut(entry.parts))
            kept.push_back(std::move(entry));
    }
    // atTop is asked first: if all entries lie in the files folder, oneFolder would name that
    // folder and it would be skipped by mistake.
    const size_t depth = atTop(kept) || oneFolder(kept).empty() ? 0 : 1;

    patch::PatchContents contents;
    for (const Entry& entry : kept) {
        // The enclosing folder's own entry leaves nothing here and matches neither branch.
        const std::vector<std::string> inside(entry.parts.begin() + static_cast<std::ptrdiff_t>(depth),
                                              entry.parts.end());
        if (inside.size() == 1 && inside.front() == patch::jsonName && !entry.folder) {
            contents.json = *entry.bytes;
        } else if (inside.size() >= 2 && inside.front() == patch::filesFolder) {
            // A folder or anything deeper is recorded by its name directly under the files folder,
            // once: sub/x and sub/y add just "sub".
            if (inside.size() == 2 && !entry.folder)
                contents.files[inside[1]] = *entry.bytes;
            else if (std::find(contents.notFiles.begin(), contents.notFiles.end(), inside[1]) ==
                     contents.notFiles.end())
                contents.notFiles.push_back(inside[1]);
        }
    }
    return contents;
}

}  // namespace web
