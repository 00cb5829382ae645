/*
 * Writes a file, checks it and puts it in place in separate steps. stageBeside leaves a checked
 * temporary file, whose name the caller then hands to putInPlace or discardStaged, while writeNew
 * writes straight to the final path. Both meet in writeAndCheck, which takes over the open
 * descriptor. A new file is registered for removal on an interrupt as soon as it is created, and
 * moving or discarding it ends that.
 */
#include "SafeWrite.h"

#include "Interrupts.h"
#include "Moves.h"
#include "NewFiles.h"
#include "ReadBack.h"
#include "Streams.h"

namespace fileio {

namespace {

bool fail(Failure& failure, const std::string& message, bool notAsWritten = false)
{
    failure.notAsWritten = notAsWritten;
    failure.message = message;
    return false;
}

// Removes a file of ours that is no longer wanted.
void discard(const std::string& path)
{
    // Removed before the registration ends, so that an interrupt between the two still finds the
    // file listed.
    removeFile(path.c_str());
    keepOnInterrupt(path);
}

// Writes size bytes to the file just created at path, has them put on the
// disk, closes it and reads it back. On failure path is removed.
bool writeAndCheck(int file, const uint8_t* bytes, size_t size, const std::string& path, Failure& failure)
{
    std::string reason;
    // No later line closes the descriptor: this relies on writeToDisk doing so, also when it
    // fails.
    if (!writeToDisk(file, bytes, size, reason)) {
        discard(path);
        return fail(failure, "cannot write " + path + ": " + reason);
    }

    std::string problem;
    switch (compareWithFile(path, bytes, size, reason)) {
    case ReadBack::same:
        return true;
    case ReadBack::differs:
        problem = "its bytes differ from those written";
        break;
    case ReadBack::unreadable:
        problem = "it cannot be read again: " + reason;
        break;
    }
    discard(path);
    // A file that cannot be read again is treated like one that differs: both set notAsWritten,
    // which a failed write does not.
    return fail(failure, "internal error: the written file does not read back as intended: " + problem, true);
}

// Gives the open descriptor with temporary registered for removal, or a negative number with
// failure filled in and nothing registered.
int createBeside(const std::string& target, std::string& temporary, Failure& failure)
{
    std::string reason;
    const int file = createTemporaryBeside(target, temporary, reason);
    if (file < 0)
        fail(failure, "cannot create a file beside " + target + ": " + reason);
    else
        removeOnInterrupt(temporary);
    return file;
}

}  // namespace

bool canCreateBeside(const std::string& target, Failure& failure)
{
    std::string temporary;
    const int file = createBeside(target, temporary, failure);
    if (file < 0)
        return false;
    // Closed first, since Windows by default refuses to remove a file that is open.
    closeFile(file);
    discard(temporary);
    return true;
}

bool stageBeside(const uint8_t* bytes, size_t size, const std::string& target, std::string& temporary,
                 Failure& failure)
{
    const int file = createBeside(target, temporary, failure);
    // When nothing could be created, failure is filled in already and the write is skipped.
    return file >= 0 && writeAndCheck(file, bytes, size, temporary, failure);
}

bool stageBeside(const std::vector<uint8_t>& bytes, const std::string& target, std::string& temporary,
                 Failure& failure)
{
    return stageBeside(bytes.data(), bytes.size(), target, temporary, failure);
}

bool writeNew(const std::vector<uint8_t>& bytes, const std::string& path, Failure& failure)
{
    std::string reason;
    const int file = createNewFile(path, reason);
    if (file < 0)
        return fail(failure, "cannot create " + path + ": " + reason);
    // Registered only once the file is created, so that an interrupt cannot remove a file that was
    // at path before.
    removeOnInterrupt(path);
    // On success path stays registered for removal on an interrupt. The caller has to end that, as
    // writeFolderSafely does for its whole folder with keepOnInterruptUnder.
    return writeAndCheck(file, bytes.data(), bytes.size(), path, failure);
}

void discardStaged(const std::string& temporary)
{
    discard(temporary);
}

bool putInPlace(const std::string& temporary, const std::string& target, bool replace, Failure& failure)
{
    std::string reason;
    switch (moveIntoPlace(temporary, target, replace, reason)) {
    case MoveResult::moved:
        // The rename has taken the file away from this name, so nothing is left there for an
        // interrupt to remove.
        keepOnInterrupt(temporary);
        return true;
    case MoveResult::targetExists:
        discard(temporary);
        return fail(failure, target + " appeared while it was being written; it was left as it is");
    case MoveResult::failed:
        break;
    }
    discard(temporary);
    return fail(failure, "cannot put the written file in place as " + target + ": " + reason);
}

}  // namespace fileio
