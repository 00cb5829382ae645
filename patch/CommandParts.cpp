/*
 * Reads what the commands are given: D88 files, patches as files or folders, and operands split
 * into those two kinds. What cannot be read is complained of through tool and ends the call. A
 * patch that can be read is checked, the check's text goes to standard error, and its status
 * becomes the exit status. readPatches runs readPatch on one path after another and passes on the
 * first exit status that is not success.
 */
#include "Commands.h"

#include "CheckPatch.h"
#include "FsPath.h"
#include "Inputs.h"
#include "OutcomeExit.h"
#include "Limits.h"
#include "PatchFile.h"
#include "PatchFolder.h"
#include "PatchWording.h"
#include "Paths.h"
#include "ReadFile.h"
#include "ReadStart.h"
#include "StandardOutput.h"

#include <cstdio>
#include <filesystem>

namespace patch {

namespace fs = std::filesystem;

const cli::Program tool("d88patch");

// Appends to inputs as it goes: after false, the files read before the failing one are still in
// the list.
bool readD88Files(const std::vector<std::string>& paths, std::vector<D88Input>& inputs)
{
    for (const std::string& path : paths) {
        D88Input input{path, fileio::fileNameOf(path), {}};
        std::string reason;
        if (!cli::readD88File(path, input.bytes, reason)) {
            tool.complain("cannot open " + path + ": " + reason);
            return false;
        }
        inputs.push_back(std::move(input));
    }
    return true;
}

namespace {

// A patch file, read only when it is no larger than a patch can be; a
// larger one is checked by its size alone.
bool readPatchFile(const std::string& path, PatchCheck& check)
{
    Bytes bytes;
    uint64_t size = 0;
    std::string reason;
    // A file that is too large still counts as read: the result is true with a refused check, so
    // that the user hears of a damaged patch and not of an unreadable file. Only failed leads to
    // the complaint below.
    switch (fileio::readWholeFile(path.c_str(), largestPatchFile, bytes, size, reason)) {
    case fileio::ReadResult::whole:
        check = checkPatchFile(bytes);
        return true;
    case fileio::ReadResult::tooLarge:
        check = patchTooLarge(size);
        return true;
    case fileio::ReadResult::failed:
        break;
    }
    tool.complain("cannot read " + path + ": " + reason);
    return false;
}

}  // namespace

int readPatch(const std::string& path, Patch& patch, bool named)
{
    std::error_code error;
    // With an error code given, status does not throw. A path that cannot be looked at is no
    // directory, so it goes on to readPatchFile, which complains with the reason.
    const fs::file_type kind = fs::status(fileio::fsPath(path), error).type();
    PatchCheck check;
    if (kind == fs::file_type::directory) {
        PatchContents contents;
        std::string problem;
        if (!readPatchFolder(path, contents, problem))
            return tool.complain(problem);
        check = checkPatch(contents);
    } else if (!readPatchFile(path, check)) {
        return cli::failure;
    }
    std::fputs(checkText(check, named ? path : "").c_str(), stderr);
    // Done for a refused check too: the caller's patch is then overwritten with an empty one.
    patch = std::move(check.patch);
    return cli::exitOf(check.status);
}

namespace {

// Whether the file at path is a patch file by its bytes: a version-2
// patch reads as one at its outer level, damaged inside or not.
bool readsAsPatchFile(const std::string& path)
{
    uint8_t first = 0;
    // One byte is read first, so that a large file that cannot be a patch, such as a disk image,
    // need not be read whole. An empty file gives no byte and is no patch file.
    if (fileio::readStart(path.c_str(), &first, 1) != 1 || !mayBePatchFile(first))
        return false;
    Bytes bytes;
    uint64_t size = 0;
    std::string reason;
    return fileio::readWholeFile(path.c_str(), largestPatchFile, bytes, size, reason) == fileio::ReadResult::whole &&
           isPatchFile(bytes);
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The sizes are compared first because the subtraction is unsigned: for "a.d88" and
    // ".d88patch", 5 - 9 would wrap round to a huge position and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void splitOperands(const std::vector<std::string>& operands, std::vector<std::string>& patches,
                   std::vector<std::string>& d88Files)
{
    for (const std::string& operand : operands) {
        // patches must come in empty for the first operand to be taken as a patch whatever it is.
        // The test that opens the file stands last, so it runs only when the folder and name tests
        // have not decided.
        const bool patch = patches.empty() || isFolder(operand) || endsWith(operand, ".d88patch") ||
                           readsAsPatchFile(operand);
        (patch ? patches : d88Files).push_back(operand);
    }
}

int readPatches(const std::vector<std::string>& paths, std::vector<GivenPatch>& patches)
{
    for (const std::string& path : paths) {
        GivenPatch given{path, {}};
        const int checked = readPatch(path, given.patch, paths.size() > 1);
        if (checked != cli::success)
            return checked;
        patches.push_back(std::move(given));
    }
    return cli::success;
}

void print(const std::string& out, const std::string& err)
{
    std::fputs(out.c_str(), stdout);
    fileio::flushStandardOutput();
    std::fputs(err.c_str(), stderr);
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fileio::fsPath(path), error);
}

bool exists(const std::string& path)
{
    std::error_code error;
    // symlink_status looks at the link itself and not at its target, which is why a link that
    // leads nowhere counts.
    return fs::exists(fs::symlink_status(fileio::fsPath(path), error));
}

}  // namespace patch
