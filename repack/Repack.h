// Puts edited files back into the title's disks of a D88 file, so that
// d88extract takes them out again exactly as handed in. Works on an
// in-memory copy of the D88 file; writing it out is the caller's job.
#ifndef D88EXTRACT_REPACK_REPACK_H
#define D88EXTRACT_REPACK_REPACK_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class D88File;

namespace repack {

using Bytes = std::vector<uint8_t>;

// The handed-in files by the name d88extract gives them ("PROG", "A00", ...).
using HandedFiles = std::map<std::string, Bytes>;

// True for the names d88extract writes: PROG and A00..E83.
bool isTitleFileName(const std::string& name);

struct Options {
    bool grow = false;  // use the filler sectors after a disk's last file
};

// A file as d88extract must take it out of one image of the written file:
// as it does out of the same image of IN, or given bytes: the handed-in
// ones, or for an empty file that moved, none or empty depending on
// whether it now starts on a sector boundary.
struct ExpectedFile {
    std::string name;
    bool handedIn;               // bytes are given
    std::optional<Bytes> bytes;  // when handedIn; none: d88extract writes no file
};

struct ExpectedDisk {
    int image;
    std::vector<ExpectedFile> files;  // PROG first on the system disk
};

struct Plan {
    Bytes image;                          // the D88 file to write
    std::vector<std::string> changes;     // one line per disk that changes
    std::vector<std::string> refusals;    // empty when the edit can be made
    std::vector<ExpectedDisk> expected;   // what d88extract must take out of image
};

// in is open on the D88 file whose bytes are inBytes. The plan's image is
// inBytes with the handed files put in; it is to be written only when no
// refusal was made.
Plan planRepack(D88File& in, Bytes inBytes, const HandedFiles& handed, const Options& options);

// Reads the written D88 file back with the reader and the walk and compares
// every disk's files with what the plan intended (in is open on IN). Empty
// when they match, otherwise what differs.
std::string verifyRepack(D88File& out, D88File& in, const Plan& plan);

}  // namespace repack

#endif
