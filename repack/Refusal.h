// Why a repack cannot be made, as data: what the plan found, with the image,
// disk, file and numbers it concerns. Wording.h puts it into words.
#ifndef D88EXTRACT_REPACK_REFUSAL_H
#define D88EXTRACT_REPACK_REFUSAL_H

#include "FileTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace repack {

enum class Reason {
    noSuchDisk,           // no image d88extract reaches carries the file's disk
    notListed,            // the disk's table does not list the file
    severalDisks,         // several images carry the disk of a changed file
    reservedSector,       // the file would be written over a table or the sound driver
    badSector,            // a sector where bytes go is missing or short
    soundDriverSize,      // PROG of another size than the sound driver area
    longerThanADisk,      // a file longer than a whole file area
    noRoom,               // the files from this one on do not fit
    positionOffTheDisk,   // a table position would fall on track index 80 or beyond
    incompleteMove,       // a file that must move is not on the disk in full
    sharedBytes,          // the writes would change bytes that another lookup reads
    letterCase,           // a handed name differs from a title file's name only in letter case
};

struct Refusal {
    Reason reason;
    int image = -1;                 // -1 with noSuchDisk and letterCase
    titledisk::DiskKind kind{0, 'A'};
    std::string file;               // the file's name ("the file table" for the table); sharedBytes: none
    int64_t bytes = 0;              // a file's size, or the room missing
    titledisk::SectorId sector{};   // reservedSector, badSector
    bool missing = false;           // badSector: missing, not short; incompleteMove: unreadable, not short
    bool grow = false;              // noRoom: --grow was given
    std::string firstListed, lastListed;  // notListed: the first and last names the table lists
    std::vector<int> images;        // severalDisks: the images that carry the disk
    std::vector<std::string> writers;  // sharedBytes: the files written (or "the file table", "PROG")
    int readerImage = -1;           // sharedBytes: the image of what reads the bytes
    std::vector<std::string> readers;  // sharedBytes: what reads them there ("A17", "file table"; "header" alone)
    bool header = false;            // sharedBytes: the reader is an image header
    std::string titleName;          // letterCase: the name d88extract gives ("C03" for "c03")
};

}  // namespace repack

#endif
