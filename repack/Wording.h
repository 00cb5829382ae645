// The words d88repack says: numbers, disks, the change of each disk and
// every refusal, written in this one place for the command line and the page
// alike.
#ifndef D88EXTRACT_REPACK_WORDING_H
#define D88EXTRACT_REPACK_WORDING_H

#include "FileTable.h"
#include "Refusal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace repack {

// "3,840": thousands separated by commas.
std::string withCommas(int64_t value);

// "1 byte", "3,840 bytes"; with sign, "+812 bytes".
std::string byteCount(int64_t value, bool sign = false);

// "system disk", "data disk 1"; kindName adds the letter: "data disk 1 (B)".
std::string kindWords(const titledisk::DiskKind& kind);
std::string kindName(const titledisk::DiskKind& kind);
// "image 1, data disk 1 (B)"
std::string diskName(int image, const titledisk::DiskKind& kind);

std::string describe(const Refusal& refusal);

// Every refusal as a line of d88repack's standard error; refusals whose
// words are the same but for the file's name share one line, naming them
// all in runs ("image 0, data disk 1 (B): B12, B14: not in its file table ...").
std::string describe(const std::vector<Refusal>& refusals);

// Names joined by ", ", consecutive ones of a disk as "FIRST..LAST":
// "PROG, B03..B11, B14".
std::string nameRuns(const std::vector<std::string>& names);

// The names a folder holds besides the title's files, sorted, up to ten and
// then how many more: "3 other names ignored: a.txt, notes, x.bak". Control
// characters are written as \xNN, so that no name can start a line of its own.
std::string ignoredNames(std::vector<std::string> names);

// One item of a disk's change line.
struct ChangeItem {
    enum Kind { changed, resized, moved } kind;
    std::string first, last;  // the file, or the first and last of the files that moved
    int64_t difference = 0;   // resized: the change in length
};

struct DiskChange {
    int image;
    titledisk::DiskKind kind;
    std::vector<ChangeItem> items;
    int64_t roomLeft;
};

// "image 1, data disk 1 (B): B02 +812 bytes, B03..B11 moved; 3,840 bytes of room left"
std::string describe(const DiskChange& change);

}  // namespace repack

#endif
