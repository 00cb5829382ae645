#include "ReadFolder.h"

#include "ReadFile.h"
#include "FsPath.h"

#include <filesystem>

namespace fileio {

namespace fs = std::filesystem;

namespace {

// Why the entry is not read as a file, or "" when it is a regular one. The
// kind the folder's listing gave is taken where it gave one, and only a
// link is followed: the file's own open looks again before it is read.
std::string notAFile(const fs::directory_entry& entry)
{
    std::error_code kindError;
    if (entry.is_regular_file(kindError))
        return "";
    if (kindError)
        return kindError.message();
    return entry.is_directory(kindError) ? "it is a folder" : "it is no regular file";
}

}  // namespace

bool readFolder(const char* folder, const FolderRead& how, FolderFiles& found, std::string& problem)
{
    // With keep, every file is read into this one buffer and a kept one is
    // copied out of it: moved out, the buffer would be grown anew, in fresh
    // memory, for the next file.
    Bytes declined;
    std::error_code error;
    fs::directory_iterator it(fsPath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = utf8Of(it->path().filename());
        if (!how.wanted(name)) {
            found.others.push_back(name);
            continue;
        }
        const std::string path = utf8Of(it->path());
        const std::string why = notAFile(*it);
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
            found.files[name] = bytes;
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
