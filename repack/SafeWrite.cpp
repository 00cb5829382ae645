#include "SafeWrite.h"

#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace safewrite {

namespace {

constexpr int failed = 1;
constexpr int internalError = 3;

bool fail(Failure& failure, int status, const std::string& message)
{
    failure.status = status;
    failure.message = message;
    return false;
}

// Writes bytes to the file just created at path, flushes it to the disk,
// closes it and reads it back. On failure path is removed.
bool writeAndCheck(std::FILE* file, const repack::Bytes& bytes, const std::string& path, Failure& failure)
{
    std::string reason;
    bool flushed = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!flushed)
        reason = std::strerror(errno);
    else
        flushed = platform::flushToDisk(file, reason);
    const bool closed = std::fclose(file) == 0;
    if (!closed && flushed)
        reason = std::strerror(errno);
    if (!closed || !flushed) {
        std::remove(path.c_str());
        return fail(failure, failed, "cannot write " + path + ": " + reason);
    }

    repack::Bytes reread;
    std::string problem;
    if (!repack::readBytes(path, reread, reason))
        problem = "it cannot be read again: " + reason;
    else if (reread != bytes)
        problem = "its bytes differ from those written";
    if (problem.empty())
        return true;
    std::remove(path.c_str());
    return fail(failure, internalError, "internal error: the written file does not read back as intended: " + problem);
}

std::FILE* createBeside(const std::string& target, std::string& temporary, Failure& failure)
{
    std::string reason;
    std::FILE* file = platform::createTemporaryBeside(target, temporary, reason);
    if (file == nullptr)
        fail(failure, failed, "cannot create a file beside " + target + ": " + reason);
    return file;
}

}  // namespace

bool canCreateBeside(const std::string& target, Failure& failure)
{
    std::string temporary;
    std::FILE* file = createBeside(target, temporary, failure);
    if (file == nullptr)
        return false;
    std::fclose(file);
    std::remove(temporary.c_str());
    return true;
}

bool stageBeside(const repack::Bytes& bytes, const std::string& target, std::string& temporary, Failure& failure)
{
    std::FILE* file = createBeside(target, temporary, failure);
    return file != nullptr && writeAndCheck(file, bytes, temporary, failure);
}

bool writeNew(const repack::Bytes& bytes, const std::string& path, Failure& failure)
{
    std::string reason;
    std::FILE* file = platform::createNewFile(path, reason);
    if (file == nullptr)
        return fail(failure, failed, "cannot create " + path + ": " + reason);
    return writeAndCheck(file, bytes, path, failure);
}

bool putInPlace(const std::string& temporary, const std::string& target, bool replace, Failure& failure)
{
    std::string reason;
    switch (platform::moveIntoPlace(temporary, target, replace, reason)) {
    case platform::MoveResult::moved:
        return true;
    case platform::MoveResult::targetExists:
        std::remove(temporary.c_str());
        return fail(failure, failed, target + " appeared while it was being written; it was left as it is");
    case platform::MoveResult::failed:
        break;
    }
    std::remove(temporary.c_str());
    return fail(failure, failed, "cannot put the written file in place as " + target + ": " + reason);
}

}  // namespace safewrite
