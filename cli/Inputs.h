// What d88repack and d88patch read: D88 files, under the size a D88 file
// can have, and the title's files, each at most a whole disk, alone or from
// a folder of them. A failure comes with the reason in words.
#ifndef D88EXTRACT_CLI_INPUTS_H
#define D88EXTRACT_CLI_INPUTS_H

#include "FileBytes.h"
#include "FreshPages.h"
#include "HandedFiles.h"
#include "Refusal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cli {

// A D88 file's bytes, whole; false when it cannot be read, or is larger
// than a D88 file can be, which is told before anything is read. The path
// is in the command line's own encoding (the ANSI code page on Windows).
bool readD88File(const std::string& path, fileio::FileBytes& bytes, std::string& reason);
bool readD88File(const std::string& path, fileio::FreshBytes& bytes, std::string& reason);

// A file of at most a whole disk's bytes, as the title's files are; false
// when it cannot be read to its end or is longer.
bool readTitleFile(const std::string& path, repack::Bytes& bytes, std::string& reason);

// Decides, once a file is read, whether to keep its bytes.
using KeepFile = std::function<bool(const std::string& name, const repack::Bytes& bytes)>;

// The files of folder that d88extract could have written, and the other
// names it holds (added to ignored, in no particular order). A file longer
// than a whole disk is not read: it is refused in tooLong. False when the
// folder or a title-named entry cannot be read, or such an entry is no
// regular file; problem then names it with the reason ("cannot read
// FOLDER/B02: ..."). With keep, a file it declines is left out of files and
// only counted in dropped.
bool readTitleFolder(const char* folder, repack::HandedFiles& files, std::vector<std::string>& ignored,
                     std::string& problem, std::vector<repack::Refusal>& tooLong, const KeepFile& keep = nullptr,
                     int* dropped = nullptr);

}  // namespace cli

#endif
