#include "PatchFolder.h"

#include "FsPath.h"
#include "Inputs.h"
#include "Paths.h"

#include <filesystem>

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

}  // namespace patch
