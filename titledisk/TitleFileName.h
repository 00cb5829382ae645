// The names d88extract gives the title's files: PROG for the sound driver,
// and for a table's files the disk's letter and the file's index in two
// digits ("B03"). Made and read here, side by side, for every tool and the
// page. No allocation: the name is held in a buffer of its own.
#ifndef D88EXTRACT_TITLEDISK_TITLEFILENAME_H
#define D88EXTRACT_TITLEDISK_TITLEFILENAME_H

#include "FileTable.h"

#include <cstddef>

namespace titledisk {

constexpr int diskCount = 5;  // letters A (the system disk) .. E (data disk 4)

// The disk of a letter 'A'..'E'.
constexpr DiskKind diskOfLetter(char letter)
{
    return {letter - 'A', letter};
}

class TitleFileName {
public:
    static constexpr size_t maxLength = 4;

    // PROG, the sound driver of the system disk.
    static TitleFileName soundDriver();
    // The file at index (0 .. maxFiles - 1) of the table of disk letter
    // ('A'..'E'): the letter and the index in two digits, as "%c%02d" writes them.
    static TitleFileName tableFile(char letter, int index);

    // The name as d88extract writes it: "PROG", "B03".
    const char* name() const { return text_; }
    // Reads length bytes of text as a name d88extract writes (PROG,
    // A00..E83), in exactly that case; false for any other text.
    static bool parse(const char* text, size_t length, TitleFileName& name);

    bool isSoundDriver() const { return index_ < 0; }
    // The disk's letter: 'A' for PROG.
    char letter() const { return text_[0] == soundDriverName[0] ? 'A' : text_[0]; }
    DiskKind disk() const { return diskOfLetter(letter()); }
    // The index in the disk's table; -1 for PROG.
    int index() const { return index_; }

    // Whether this is the file right after before in the same disk's table.
    bool follows(const TitleFileName& before) const;

private:
    char text_[maxLength + 1] = {};
    int index_ = -1;
};

// The order d88extract writes files in: PROG first, as a system disk's,
// then the table files by disk letter and index.
bool writtenBefore(const TitleFileName& a, const TitleFileName& b);

}  // namespace titledisk

#endif
