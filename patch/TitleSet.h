// The title's files in a set of D88 files, as d88extract takes them out:
// the disks each D88 file holds, and what d88extract leaves in one folder
// when it is run on each D88 file in turn, all in memory.
#ifndef D88EXTRACT_PATCH_TITLESET_H
#define D88EXTRACT_PATCH_TITLESET_H

#include "Carriers.h"
#include "DiskView.h"
#include "FileTable.h"
#include "FreshPages.h"
#include "HandedFiles.h"
#include "Patch.h"
#include "Repack.h"

#include <string>
#include <vector>

namespace patch {

using repack::Bytes;

// A whole D88 file's bytes, in memory that its read fills first.
using D88Bytes = fileio::FreshBytes;

// One D88 file of a set, over bytes in memory.
struct D88Input {
    std::string name;      // as messages name it: the path given, or on the page the file's name
    std::string fileName;  // its own file name, which its patched copy takes
    D88Bytes bytes;
};

// A disk d88extract reaches whose table lists files.
struct HeldDisk {
    size_t input;  // which D88 file of the set
    int image;
    titledisk::DiskKind kind;
    std::vector<std::string> names;       // PROG on the system disk and the table's files, in byte order
    std::vector<std::string> shortFiles;  // of those, the ones the disk does not deliver in full
    std::vector<std::string> unreadable;  // and the ones of which d88extract writes nothing
};

// A file d88extract writes: where it lies in the set, and its digest. The
// bytes stay in the D88 file; bytesIn takes them out again where they are
// needed, so that the set is held in memory once.
struct SetFile {
    size_t input;  // which D88 file of the set
    int image;
    titledisk::FileRun run;
    Digest digest;
};

struct FolderFile {
    std::string name;
    SetFile file;
};

// What d88extract leaves in a folder: a file to a name, in the byte order
// of the names.
using Folder = std::vector<FolderFile>;

struct TitleSet {
    std::vector<HeldDisk> held;   // in the order of the D88 files and their images
    std::vector<Folder> folders;  // what d88extract writes from each D88 file into an empty folder
    bool imagesBeyondRead = false;  // a D88 file holds more images than the 64 read

    // The held disks of a letter.
    std::vector<const HeldDisk*> holders(char letter) const;
    // Whether a held disk lists the name (PROG: a held system disk).
    bool lists(size_t input, const std::string& name) const;
};

// A D88 file of the set that holds no D88 image (failed) or no disk of the
// title (refused).
struct SetProblem {
    repack::Contents contents = repack::Contents::titleDisks;  // titleDisks: no problem
    size_t input = 0;
};

// Reads the set; a problem stops at the first D88 file that has one.
SetProblem readSet(const std::vector<D88Input>& inputs, TitleSet& set);

// The set's D88 files all extracted into one folder, in order: later names
// replace earlier.
Folder oneFolder(const TitleSet& set);

// What a problem of the set makes of make or apply.
repack::Status statusOf(const SetProblem& problem);

// Changed files of a letter that several held disks carry, as a refusal.
repack::SeveralCarriers severalCarriers(const std::vector<std::string>& names,
                                        const std::vector<const HeldDisk*>& carriers,
                                        const std::vector<D88Input>& inputs);

// The letter of the disk a title file belongs to: A for PROG.
char letterOf(const std::string& name);

// A file of a folder, or nullptr where d88extract writes none of the name.
const SetFile* fileIn(const Folder& folder, const std::string& name);

// A file of a folder of the set, its digest or its bytes; a name d88extract
// writes no file for counts as 0 bytes.
const Digest& digestIn(const Folder& folder, const std::string& name);
Bytes bytesIn(const std::vector<D88Input>& inputs, const Folder& folder, const std::string& name);
// Whether the file holds exactly bytes, compared where it is read.
bool holdsBytes(const std::vector<D88Input>& inputs, const Folder& folder, const std::string& name,
                const Bytes& bytes);

}  // namespace patch

#endif
