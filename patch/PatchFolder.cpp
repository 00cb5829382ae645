#include "PatchFolder.h"

#include "FileIdentity.h"
#include "FsPath.h"
#include "Inputs.h"
#include "Paths.h"

#include <filesystem>
#include <set>

namespace patch {

namespace fs = std::filesystem;

using fileio::inside;

bool readPatchFolder(const std::string& folder, PatchContents& contents, std::string& problem)
{
    contents = PatchContents();
    std::error_code error;
    const std::string json = inside(folder, jsonName);
    if (fs::exists(fileio::fsPath(json), error)) {
        Bytes bytes;
        std::string reason;
        if (!cli::readTitleFile(json, bytes, reason)) {
            problem = "cannot read " + json + ": " + reason;
            return false;
        }
        contents.json = std::move(bytes);
    }
    // Paths are put together from the one given, in the command line's own
    // encoding; only the names in FILES/ come from the iteration.
    const std::string files = inside(folder, filesFolder);
    if (!fs::is_directory(fileio::fsPath(files), error))
        return true;
    fs::directory_iterator it(fileio::fsPath(files), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = fileio::utf8Of(it->path().filename());
        if (name[0] == '.')
            continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) {
            contents.notFiles.push_back(name);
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
    return true;
}

bool isPatchFolder(const std::string& folder)
{
    std::error_code error;
    std::set<std::string> names;
    fs::directory_iterator it(fileio::fsPath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = fileio::utf8Of(it->path().filename());
        std::error_code kindError;
        const bool expected = (name == jsonName && it->is_regular_file(kindError)) ||
                              (name == filesFolder && it->is_directory(kindError) && !it->is_symlink(kindError));
        if (!expected)
            return false;
        names.insert(name);
    }
    return !error && names.size() == 2;
}

bool holdsAny(const std::string& folder, const std::vector<std::string>& paths, std::string& found,
              std::string& problem)
{
    std::vector<fileio::FileIdentity> identities;
    fileio::FileIdentity identity{};
    if (fileio::fileIdentity(folder.c_str(), identity))
        identities.push_back(identity);
    const fs::path root = fileio::fsPath(folder);
    std::error_code error;
    fs::recursive_directory_iterator it(root, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Removing the folder removes a link, never what it points to.
        std::error_code linkError;
        if (it->is_symlink(linkError))
            continue;
        const std::string entry = inside(folder, it->path().lexically_relative(root).generic_u8string());
        // An entry that cannot be looked at may be one of them.
        if (!fileio::fileIdentity(entry.c_str(), identity)) {
            problem = "cannot look at " + entry + ", so --force does not replace " + folder;
            return false;
        }
        identities.push_back(identity);
    }
    if (error) {
        problem = "cannot read the folder " + folder + ": " + error.message();
        return false;
    }
    for (const std::string& path : paths) {
        if (!fileio::fileIdentity(path.c_str(), identity))
            continue;
        for (const fileio::FileIdentity& held : identities)
            if (held == identity) {
                found = path;
                return true;
            }
    }
    return false;
}

bool writePatchFolder(const PatchContents& contents, const std::string& target, bool replace,
                      fileio::Failure& failure, std::string& warning)
{
    // patch.json, then FILES/ and the files in it.
    std::vector<fileio::FolderEntry> entries;
    if (contents.json)
        entries.push_back({jsonName, &*contents.json});
    entries.push_back({filesFolder, nullptr});
    for (const auto& [name, bytes] : contents.files)
        entries.push_back({inside(filesFolder, name), &bytes});
    return fileio::writeFolderSafely(entries, target, replace, failure, warning);
}

}  // namespace patch
