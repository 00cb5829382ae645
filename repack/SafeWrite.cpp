/*
 * Files are created, written, read back and compared here before they count as written.
 * stageBeside leaves a checked temporary beside the target, which the caller then hands to
 * putInPlace or discardStaged; writeNew works on the final name directly. A file is marked for
 * removal on interrupt as soon as it is created. Failures after that point discard it and fill in
 * Failure's status and message.
 */
#include "SafeWrite.h"

#include "Interrupts.h"
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace safewrite {

namespace {

// The same numbers as runRepack's exit statuses 1 and 3.
constexpr int failed = 1;
constexpr int internalError = 3;

// Returns false so that a caller can record the failure and leave in one statement.
bool fail(Failure& failure, int status, const std::string& message)
{
    failure.status = status;
    failure.message = message;
    return false;
}

// Removes a file of ours that is no longer wanted.
void discard(const std::string& path)
{
    // Removed first and unmarked second, so an interrupt between the two still finds the path
    // marked.
    std::remove(path.c_str());
    platform::keepOnInterrupt(path);
}

// Writes size bytes to the file just created at path, has them put on the
// disk, closes it and reads it back. On failure path is removed.
bool writeAndCheck(int file, const uint8_t* bytes, size_t size, const std::string& path, Failure& failure)
{
    std::string reason;
    if (!platform::writeToDisk(file, bytes, size, reason)) {
        discard(path);
        return fail(failure, failed, "cannot write " + path + ": " + reason);
    }

    std::string problem;
    switch (platform::compareWithFile(path, bytes, size, reason)) {
    case platform::ReadBack::same:
        // The file stays marked for removal here; a staged one loses the mark in putInPlace or
        // discardStaged.
        return true;
    case platform::ReadBack::differs:
        problem = "its bytes differ from those written";
        break;
    case platform::ReadBack::unreadable:
        problem = "it cannot be read again: " + reason;
        break;
    }
    discard(path);
    return fail(failure, internalError, "internal error: the written file does not read back as intended: " + problem);
}

// A negative result means nothing was created and failure is filled in; otherwise the caller has
// the open file to close.
int createBeside(const std::string& target, std::string& temporary, Failure& failure)
{
    std::string reason;
    const int file = platform::createTemporaryBeside(target, temporary, reason);
    if (file < 0)
        fail(failure, failed, "cannot create a file beside " + target + ": " + reason);
    else
        platform::removeOnInterrupt(temporary);
    return file;
}

}  // namespace

bool canCreateBeside(const std::string& target, Failure& failure)
{
    std::string temporary;
    const int file = createBeside(target, temporary, failure);
    if (file < 0)
        return false;
    // Closed before it is removed, as Windows does not normally remove a file that is still open.
    platform::closeFile(file);
    discard(temporary);
    return true;
}

bool stageBeside(const uint8_t* bytes, size_t size, const std::string& target, std::string& temporary,
                 Failure& failure)
{
    const int file = createBeside(target, temporary, failure);
    return file >= 0 && writeAndCheck(file, bytes, size, temporary, failure);
}

bool stageBeside(const repack::Bytes& bytes, const std::string& target, std::string& temporary, Failure& failure)
{
    return stageBeside(bytes.data(), bytes.size(), target, temporary, failure);
}

bool writeNew(const repack::Bytes& bytes, const std::string& path, Failure& failure)
{
    std::string reason;
    const int file = platform::createNewFile(path, reason);
    if (file < 0)
        return fail(failure, failed, "cannot create " + path + ": " + reason);
    // Marked only once creation has succeeded, so that a file already at path is not removed on
    // interrupt.
    platform::removeOnInterrupt(path);
    return writeAndCheck(file, bytes.data(), bytes.size(), path, failure);
}

bool flushStandardOutput(std::string& reason)
{
    // A flush reports only what was still buffered; ferror also catches a write that failed
    // earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    reason = std::strerror(errno);
    return false;
}

void discardStaged(const std::string& temporary)
{
    discard(temporary);
}

// The temporary is used up whatever the result: moved to target, or discarded.
bool putInPlace(const std::string& temporary, const std::string& target, bool replace, Failure& failure)
{
    std::string reason;
    switch (platform::moveIntoPlace(temporary, target, replace, reason)) {
    case platform::MoveResult::moved:
        platform::keepOnInterrupt(temporary);
        return true;
    case platform::MoveResult::targetExists:
        discard(temporary);
        return fail(failure, failed, target + " appeared while it was being written; it was left as it is");
    case platform::MoveResult::failed:
        break;
    }
    discard(temporary);
    return fail(failure, failed, "cannot put the written file in place as " + target + ": " + reason);
}

}  // namespace safewrite
