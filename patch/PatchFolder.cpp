#include "PatchFolder.h"

#include "FsPath.h"
#include "Inputs.h"
#include "Paths.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace patch {

namespace fs = std::filesystem;

using fileio::inside;

namespace {

// The names patch.json lists as changed files; none where it is no patch
// (the check then says so, and no entry needs reading).
std::set<std::string> listedNames(const PatchContents& contents)
{
    Patch patch;
    std::string damage;
    std::set<std::string> names;
    if (contents.json && fromJson(std::string(contents.json->begin(), contents.json->end()), patch, damage))
        for (const ChangedFile& file : patch.files)
            names.insert(file.name);
    return names;
}

// The entry at path as itself: a link is not followed.
fs::file_type kindOf(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(fileio::fsPath(path), error).type();
}

}  // namespace

bool readPatchFolder(const std::string& folder, PatchContents& contents, std::string& problem)
{
    contents = PatchContents();
    std::error_code error;
    const std::string json = inside(folder, jsonName);
    const fs::file_type jsonKind = kindOf(json);
    if (jsonKind == fs::file_type::symlink) {
        problem = "cannot read " + json + ": it is a link, which is not followed";
        return false;
    }
    if (jsonKind != fs::file_type::not_found && jsonKind != fs::file_type::none) {
        Bytes bytes;
        std::string reason;
        if (!cli::readTitleFile(json, bytes, reason)) {
            problem = "cannot read " + json + ": " + reason;
            return false;
        }
        contents.json = std::move(bytes);
    }
    // Every entry is judged by its name and kind first: only the files
    // patch.json lists are read. Paths are put together from the one given,
    // in the command line's own encoding; only the names in FILES/ come
    // from the iteration.
    const std::set<std::string> listed = listedNames(contents);
    const std::string files = inside(folder, filesFolder);
    if (kindOf(files) != fs::file_type::directory)
        return true;
    fs::directory_iterator it(fileio::fsPath(files), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = fileio::utf8Of(it->path().filename());
        if (name[0] == '.')
            continue;
        if (kindOf(inside(files, name)) != fs::file_type::regular) {
            contents.notFiles.push_back(name);
            continue;
        }
        if (listed.count(name) == 0) {
            contents.unlisted.push_back(name);
            continue;
        }
        std::string reason;
        if (!cli::readTitleFile(inside(files, name), contents.files[name], reason)) {
            problem = "cannot read " + inside(files, name) + ": " + reason;
            return false;
        }
    }
    if (error) {
        problem = "cannot read the folder " + files + ": " + error.message();
        return false;
    }
    std::sort(contents.unlisted.begin(), contents.unlisted.end());
    std::sort(contents.notFiles.begin(), contents.notFiles.end());
    return true;
}

}  // namespace patch
