#include "Commands.h"

#include "CheckPatch.h"
#include "FsPath.h"
#include "Inputs.h"
#include "OutcomeExit.h"
#include "PatchFolder.h"
#include "PatchWording.h"
#include "Paths.h"
#include "StandardOutput.h"

#include <cstdio>
#include <filesystem>

namespace patch {

namespace fs = std::filesystem;

const cli::Program tool("d88patch");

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

int readPatch(const std::string& path, Patch& patch)
{
    std::error_code error;
    const fs::file_type kind = fs::status(fileio::fsPath(path), error).type();
    if (kind == fs::file_type::regular)
        return tool.complain(path + " is a file, not a patch folder; a shared patch.zip holds the folder patch/: "
                                    "unzip it first");
    if (kind != fs::file_type::directory)
        return tool.complain("cannot read the folder " + path + ": " +
                             (error ? error.message() : std::string("it is not a folder")));
    PatchContents contents;
    std::string problem;
    if (!readPatchFolder(path, contents, problem))
        return tool.complain(problem);
    PatchCheck check = checkPatch(contents);
    std::fputs(checkText(check).c_str(), stderr);
    patch = std::move(check.patch);
    return cli::exitOf(check.status);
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
    return fs::exists(fs::symlink_status(fileio::fsPath(path), error));
}

}  // namespace patch
