// The files of a folder, read whole: those whose names are wanted, each up
// to a limit, and the other names it holds.
#ifndef D88EXTRACT_FILEIO_READFOLDER_H
#define D88EXTRACT_FILEIO_READFOLDER_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fileio {

using Bytes = std::vector<uint8_t>;

struct FolderRead {
    std::function<bool(const std::string& name)> wanted;  // the names read; the others are only listed
    uint64_t limit = 0;                                   // a longer file is not read
    // When set, decides once a file is read whether to keep its bytes.
    std::function<bool(const std::string& name, const Bytes& bytes)> keep;
};

// A wanted file longer than the limit, left unread.
struct LongFile {
    std::string name;
    uint64_t size;
};

// What was found; readFolder adds to each.
struct FolderFiles {
    std::map<std::string, Bytes> files;  // by name
    std::vector<std::string> others;     // the names not wanted, in no particular order
    std::vector<LongFile> tooLong;
    int declined = 0;                    // files read that keep declined
};

// False when the folder or a wanted entry cannot be read, or such an entry
// is no regular file; problem then names it with the reason ("cannot read
// FOLDER/B02: ..."). A wanted name is read unless it is surely no file: what
// is no regular file after its links (a folder, a FIFO, a device), or
// cannot be looked at, is named, and never opened.
bool readFolder(const char* folder, const FolderRead& how, FolderFiles& found, std::string& problem);

}  // namespace fileio

#endif
