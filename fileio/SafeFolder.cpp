/*
 * Writes a folder under a temporary name beside its target and renames it in once its contents are
 * complete. writeFolderSafely creates the folder, has writeInto fill it, then calls moveFolder for
 * a free name or replaceFolder for an existing target. What is created is registered for removal
 * on an interrupt, and the registrations under the written folder are dropped only at the end,
 * after it was put in place or removed. Errors come back in Failure, while warning tells of an old
 * folder left behind.
 */
#include "SafeFolder.h"

#include "Interrupts.h"
#include "Moves.h"
#include "NewFiles.h"
#include "Paths.h"
#include "FsPath.h"

#include <filesystem>

namespace fileio {

namespace fs = std::filesystem;

namespace {

bool fail(Failure& failure, const std::string& message)
{
    failure.notAsWritten = false;
    failure.message = message;
    return false;
}

bool createFolderBeside(const std::string& target, std::string& temporary, Failure& failure)
{
    std::string reason;
    if (!createTemporaryFolderBeside(target, temporary, reason))
        return fail(failure, "cannot create a folder beside " + target + ": " + reason);
    removeOnInterrupt(temporary, true);
    return true;
}

// Writes the entries into the empty folder; its list of names, and those of
// the folders made in it, then reach the disk.
bool writeInto(const std::vector<FolderEntry>& entries, const std::string& folder, Failure& failure)
{
    std::vector<std::string> made;
    for (const FolderEntry& entry : entries) {
        const std::string path = inside(folder, entry.name);
        if (entry.bytes != nullptr) {
            if (!writeNew(*entry.bytes, path, failure))
                return false;
            continue;
        }
        std::error_code error;
        // create_directory also gives false where the folder is there already, so a folder name
        // listed twice fails the whole.
        if (!fs::create_directory(fsPath(path), error))
            return fail(failure, "cannot create the folder " + path + ": " + error.message());
        removeOnInterrupt(path, true);
        made.push_back(path);
    }
    // Flushed only after the last entry is made, so that each list of names is complete when it
    // goes to the disk.
    for (const std::string& path : made)
        flushFolder(path);
    flushFolder(folder);
    return true;
}

bool moveFolder(const std::string& from, const std::string& to, Failure& failure)
{
    std::string reason;
    switch (moveFolderIntoPlace(from, to, reason)) {
    case MoveResult::moved:
        return true;
    case MoveResult::targetExists:
        return fail(failure, to + " appeared while it was being written; it was left as it is");
    case MoveResult::failed:
        break;
    }
    return fail(failure, "cannot rename " + from + " to " + to + ": " + reason);
}

// Puts the written folder in place of an existing target: the old one is
// moved into a new empty folder beside it (a name nothing else has), the new
// one renamed in, and only then the old one removed.
bool replaceFolder(const std::string& written, const std::string& target, Failure& failure, std::string& warning)
{
    std::string aside;
    if (!createFolderBeside(target, aside, failure))
        return false;
    const std::string old = inside(aside, "old");
    std::error_code ignored;
    // When this rename fails nothing has gone into aside, so the plain remove, which takes only an
    // empty folder, is enough.
    if (!moveFolder(target, old, failure)) {
        fs::remove(fsPath(aside), ignored);
        return false;
    }
    if (!moveFolder(written, target, failure)) {
        // A Failure of its own, so that an error in moving back does not overwrite the one that
        // stopped the replacement.
        Failure back;
        // With the old folder back at target, aside is empty and can go. Otherwise aside holds the
        // only copy of the old folder, so it must stay and warning says where it is.
        if (moveFolder(old, target, back))
            fs::remove(fsPath(aside), ignored);
        else
            warning = "the old " + target + " is left in " + aside;
        return false;
    }
    std::error_code error;
    fs::remove_all(fsPath(aside), error);
    // The new folder is in place by now, so a failed removal is only a warning and the result
    // stays true.
    if (error)
        warning = "the old " + target + " could not be removed from " + aside + ": " + error.message();
    return true;
}

}  // namespace

bool writeFolderSafely(const std::vector<FolderEntry>& entries, const std::string& target, bool replace,
                       Failure& failure, std::string& warning)
{
    std::string written;
    if (!createFolderBeside(target, written, failure))
        return false;
    std::error_code ignored;
    bool done = writeInto(entries, written, failure);
    if (done) {
        std::error_code error;
        // symlink_status looks at the link itself, so even a link that leads nowhere counts as
        // existing and is moved aside. Without replace this is not looked at, and the rename has
        // to report a target that is there.
        const bool exists = replace && fs::exists(fs::symlink_status(fsPath(target), error));
        done = exists ? replaceFolder(written, target, failure, warning) : moveFolder(written, target, failure);
    }
    // After a failed step the new folder is still under its temporary name, partly or fully
    // written, so it goes with all it holds.
    if (!done)
        fs::remove_all(fsPath(written), ignored);
    keepOnInterruptUnder(written);
    return done;
}

bool canCreateFolderBeside(const std::string& target, Failure& failure)
{
    std::string temporary;
    if (!createFolderBeside(target, temporary, failure))
        return false;
    std::error_code ignored;
    fs::remove(fsPath(temporary), ignored);
    keepOnInterrupt(temporary);
    return true;
}

}  // namespace fileio
