#include "ReadFolder.h"

#include "Paths.h"
#include "ReadFile.h"
#include "System.h"
#include "SystemReason.h"

namespace fileio {

namespace {

// Why the entry is not read as a file, or "" when it is a regular one. The
// kind the folder's listing gave is taken where it gave one, and only a
// link is followed: the file's own open looks again before it is read.
std::string notAFile(const std::string& path, sys::EntryKind kind)
{
    if (kind == sys::EntryKind::unsure && !sys::kindAfterLinks(path.c_str(), kind))
        return systemReason();
    return kind == sys::EntryKind::file     ? ""
           : kind == sys::EntryKind::folder ? "it is a folder"
                                            : "it is no regular file";
}

}  // namespace

bool readFolder(const char* folder, const FolderRead& how, FolderFiles& found, std::string& problem)
{
    // With keep, every file is read into this one buffer and a kept one is
    // copied out of it: moved out, the buffer would be grown anew, in fresh
    // memory, for the next file.
    Bytes declined;
    const auto readEntry = [&](const char* entryName, sys::EntryKind kind, int folderFd) {
        const std::string name = entryName;
        if (!how.wanted(name)) {
            found.others.push_back(name);
            return true;
        }
        const std::string path = joined(folder, name);
        const std::string why = notAFile(path, kind);
        if (!why.empty()) {
            problem = "cannot read " + path + ": " + why;
            return false;
        }
        std::string reason;
        uint64_t size = 0;
        Bytes& bytes = how.keep ? declined : found.files[name];
        switch (readListedFile(folderFd, entryName, path.c_str(), how.limit, bytes, size, reason)) {
        case ReadResult::failed:
            problem = "cannot read " + path + ": " + reason;
            return false;
        case ReadResult::tooLarge:
            found.tooLong.push_back({name, size});
            found.files.erase(name);
            return true;
        case ReadResult::whole:
            break;
        }
        if (!how.keep)
            return true;
        if (how.keep(name, bytes))
            found.files[name] = bytes;
        else
            ++found.declined;
        return true;
    };
    switch (sys::listFolder(folder, readEntry)) {
    case sys::Listing::whole:
        return true;
    case sys::Listing::stopped:
        return false;
    case sys::Listing::failed:
        break;
    }
    problem = "cannot read the folder " + std::string(folder) + ": " + systemReason();
    return false;
}

}  // namespace fileio
