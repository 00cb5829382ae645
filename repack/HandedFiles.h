// The files handed to d88repack, and their names told apart from the other
// names found beside them. (Reading them is the command line's: cli/Inputs.h.)
#ifndef D88EXTRACT_REPACK_HANDEDFILES_H
#define D88EXTRACT_REPACK_HANDEDFILES_H

#include "FileTable.h"
#include "Refusal.h"

#include <cstdint>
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

}  // namespace repack

#endif
