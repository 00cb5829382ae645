// The files handed to d88repack: read from a folder, and told apart from
// the other names found there.
#ifndef D88EXTRACT_REPACK_HANDEDFILES_H
#define D88EXTRACT_REPACK_HANDEDFILES_H

#include "FileTable.h"
#include "Platform.h"
#include "Refusal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace repack {

using Bytes = std::vector<uint8_t>;

// The handed-in files by the name d88extract gives them ("PROG", "A00", ...).
using HandedFiles = std::map<std::string, Bytes>;

// The title's file names (TitleFileName.h) as the strings the tools keep
// them in.

// True for the names d88extract writes: PROG and A00..E83.
bool isTitleFileName(const std::string& name);

// The name d88extract writes that name differs from only in letter case
// ("C03" for "c03", "PROG" for "Prog"), or "" when there is none: such a
// file is most likely an edit saved under the wrong case.
std::string titleNameInOtherCase(const std::string& name);

// The disk a title file's name belongs to: PROG is the system disk's (A),
// every other name's letter says which disk.
titledisk::DiskKind diskOfName(const std::string& name);

// Title file names in the order d88extract writes them: PROG first.
std::vector<std::string> inDiskOrder(std::vector<std::string> names);

// The whole of a file, with open, one read and close for a file that is
// not longer than a disk's files can be; false, with the system's reason,
// when it cannot be read to its end. The path is in the command line's own
// encoding (the ANSI code page on Windows).
bool readBytes(const std::string& path, Bytes& bytes, std::string& reason);

// Decides, once a file is read, whether to keep its bytes.
using KeepFile = std::function<bool(const std::string& name, const Bytes& bytes)>;

// A D88 file's offsets are signed 32-bit values: no image starts beyond.
constexpr uint64_t d88FileLimit = 0x7FFFFFFF;

// A D88 file's bytes, whole; false, with the reason, when it cannot be
// read, or is larger than a D88 file can be (its offsets are 32-bit), which
// is told before anything is read.
bool readD88File(const std::string& path, Bytes& bytes, std::string& reason);
bool readD88File(const std::string& path, platform::FileBytes& bytes, std::string& reason);

// Reads a regular file of at most a whole disk's bytes (368,640); size is
// its size, and a longer one is not read (bytes stay empty).
bool readLimited(const std::string& path, Bytes& bytes, uint64_t& size, std::string& reason);

// The files of folder that d88extract could have written, and the other
// names it holds (added to ignored, in no particular order). A file longer
// than a whole disk is not read: it is refused in tooLong. False when the
// folder or a title-named entry cannot be read, or such an entry is no
// regular file; problem then names it with the reason ("cannot read
// FOLDER/B02: ..."). With keep, a file it declines is left out of files and
// only counted in dropped.
bool readFolder(const char* folder, HandedFiles& files, std::vector<std::string>& ignored, std::string& problem,
                std::vector<Refusal>& tooLong, const KeepFile& keep = nullptr, int* dropped = nullptr);

}  // namespace repack

#endif
