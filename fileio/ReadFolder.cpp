#include "ReadFolder.h"

#include "ReadFile.h"
#include "FsPath.h"

#include <filesystem>
#include <utility>

namespace fileio {

namespace fs = std::filesystem;

namespace {

// Why the entry at path is not read as a file, or "" when it is a regular one.
std::string notAFile(const fs::path& path)
{
    std::error_code kindError;
    const fs::file_status status = fs::status(path, kindError);
    if (kindError)
        return kindError.message();
    if (!fs::is_regular_file(status))
        return fs::is_directory(status) ? "it is a folder" : "it is no regular file";
    return "";
}

}  // namespace

bool readFolder(const char* folder, const FolderRead& how, FolderFiles& found, std::string& problem)
{
    Bytes declined;  // the bytes of a file that keep may decline, in memory that is used again
    std::error_code error;
    fs::directory_iterator it(fsPath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = utf8Of(it->path().filename());
        if (!how.wanted(name)) {
            found.others.push_back(name);
            continue;
        }
        const std::string path = utf8Of(it->path());
        const std::string why = notAFile(it->path());
        if (!why.empty()) {
            problem = "cannot read " + path + ": " + why;
            return false;
        }
        std::string reason;
        uint64_t size = 0;
        Bytes& bytes = how.keep ? declined : found.files[name];
        switch (readWholeFile(path.c_str(), how.limit, bytes, size, reason)) {
        case ReadResult::failed:
            problem = "cannot read " + path + ": " + reason;
            return false;
        case ReadResult::tooLarge:
            found.tooLong.push_back({name, size});
            found.files.erase(name);
            continue;
        case ReadResult::whole:
            break;
        }
        if (!how.keep)
            continue;
        if (how.keep(name, bytes))
            found.files[name] = std::move(bytes);
        else
            ++found.declined;
    }
    if (error) {
        problem = "cannot read the folder " + std::string(folder) + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace fileio
