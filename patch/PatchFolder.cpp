#include "PatchFolder.h"

#include "Interrupts.h"
#include "Platform.h"

#include <filesystem>
#include <set>

namespace patch {

namespace fs = std::filesystem;

namespace {

constexpr int failed = 1;

bool fail(safewrite::Failure& failure, const std::string& message)
{
    failure.status = failed;
    failure.message = message;
    return false;
}

std::string inside(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

bool createFolderBeside(const std::string& target, std::string& temporary, safewrite::Failure& failure)
{
    std::string reason;
    if (!platform::createTemporaryFolderBeside(target, temporary, reason))
        return fail(failure, "cannot create a folder beside " + target + ": " + reason);
    platform::removeOnInterrupt(temporary, true);
    return true;
}

// Writes the patch's files into the empty folder.
bool writeInto(const PatchContents& contents, const std::string& folder, safewrite::Failure& failure)
{
    if (contents.json && !safewrite::writeNew(*contents.json, inside(folder, jsonName), failure))
        return false;
    const std::string files = inside(folder, filesFolder);
    std::error_code error;
    if (!fs::create_directory(fs::path(files), error))
        return fail(failure, "cannot create the folder " + files + ": " + error.message());
    platform::removeOnInterrupt(files, true);
    for (const auto& [name, bytes] : contents.files)
        if (!safewrite::writeNew(bytes, inside(files, name), failure))
            return false;
    platform::flushFolder(files);
    platform::flushFolder(folder);
    return true;
}

bool moveFolder(const std::string& from, const std::string& to, safewrite::Failure& failure)
{
    std::string reason;
    switch (platform::moveFolderIntoPlace(from, to, reason)) {
    case platform::MoveResult::moved:
        return true;
    case platform::MoveResult::targetExists:
        return fail(failure, to + " appeared while it was being written; it was left as it is");
    case platform::MoveResult::failed:
        break;
    }
    return fail(failure, "cannot rename " + from + " to " + to + ": " + reason);
}

// Puts the written folder in place of an existing target: the old one is
// moved into a new empty folder beside it (a name nothing else has), the new
// one renamed in, and only then the old one removed.
bool replaceFolder(const std::string& written, const std::string& target, safewrite::Failure& failure,
                   std::string& warning)
{
    std::string aside;
    if (!createFolderBeside(target, aside, failure))
        return false;
    const std::string old = inside(aside, "old");
    std::error_code ignored;
    if (!moveFolder(target, old, failure)) {
        fs::remove(fs::path(aside), ignored);
        return false;
    }
    if (!moveFolder(written, target, failure)) {
        safewrite::Failure back;
        if (moveFolder(old, target, back))
            fs::remove(fs::path(aside), ignored);
        else
            warning = "the old " + target + " is left in " + aside;
        return false;
    }
    std::error_code error;
    fs::remove_all(fs::path(aside), error);
    if (error)
        warning = "the old " + target + " could not be removed from " + aside + ": " + error.message();
    return true;
}

}  // namespace

bool readPatchFolder(const std::string& folder, PatchContents& contents, std::string& problem)
{
    contents = PatchContents();
    std::error_code error;
    const std::string json = inside(folder, jsonName);
    if (fs::exists(fs::path(json), error)) {
        Bytes bytes;
        std::string reason;
        if (!repack::readBytes(json, bytes, reason)) {
            problem = "cannot read " + json + ": " + reason;
            return false;
        }
        contents.json = std::move(bytes);
    }
    // Paths are put together from the one given, in the command line's own
    // encoding; only the names in FILES/ come from the iteration.
    const std::string files = inside(folder, filesFolder);
    if (!fs::is_directory(fs::path(files), error))
        return true;
    fs::directory_iterator it(fs::path(files), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name[0] == '.')
            continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) {
            contents.notFiles.push_back(name);
            continue;
        }
        std::string reason;
        if (!repack::readBytes(inside(files, name), contents.files[name], reason)) {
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
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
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
    std::vector<platform::FileIdentity> identities;
    platform::FileIdentity identity{};
    if (platform::fileIdentity(folder.c_str(), identity))
        identities.push_back(identity);
    const fs::path root(folder);
    std::error_code error;
    fs::recursive_directory_iterator it(root, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Removing the folder removes a link, never what it points to.
        std::error_code linkError;
        if (it->is_symlink(linkError))
            continue;
        const std::string entry = inside(folder, it->path().lexically_relative(root).generic_string());
        // An entry that cannot be looked at may be one of them.
        if (!platform::fileIdentity(entry.c_str(), identity)) {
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
        if (!platform::fileIdentity(path.c_str(), identity))
            continue;
        for (const platform::FileIdentity& held : identities)
            if (held == identity) {
                found = path;
                return true;
            }
    }
    return false;
}

bool writePatchFolder(const PatchContents& contents, const std::string& target, bool replace,
                      safewrite::Failure& failure, std::string& warning)
{
    std::string written;
    if (!createFolderBeside(target, written, failure))
        return false;
    std::error_code ignored;
    bool done = writeInto(contents, written, failure);
    if (done) {
        std::error_code error;
        const bool exists = replace && fs::exists(fs::symlink_status(fs::path(target), error));
        done = exists ? replaceFolder(written, target, failure, warning) : moveFolder(written, target, failure);
    }
    if (!done)
        fs::remove_all(fs::path(written), ignored);
    platform::keepOnInterruptUnder(written);
    return done;
}

bool canCreateFolderBeside(const std::string& target, safewrite::Failure& failure)
{
    std::string temporary;
    if (!createFolderBeside(target, temporary, failure))
        return false;
    std::error_code ignored;
    fs::remove(fs::path(temporary), ignored);
    platform::keepOnInterrupt(temporary);
    return true;
}

}  // namespace patch
