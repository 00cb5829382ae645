// Paths split and put together as the tools need them. (On Windows
// std::filesystem gives names back in UTF-8, not in the code page the
// command line came in, so paths stay the strings they were given as.)
#ifndef D88EXTRACT_FILEIO_PATHS_H
#define D88EXTRACT_FILEIO_PATHS_H

#include <string>

namespace fileio {

// The folder part of a path, with its separator ("" for a bare name).
std::string folderOf(const std::string& path);

// The last part of a path: its file name.
std::string fileNameOf(const std::string& path);

// name inside folder: folder, "/", name.
std::string inside(const std::string& folder, const std::string& name);

// name inside folder (not empty), with no second separator where folder
// ends in one.
std::string joined(const std::string& folder, const std::string& name);

// A path without the separators at its end, so that "patch/" names the
// folder patch, beside which a temporary folder goes.
std::string withoutTrailingSeparators(std::string path);

// The name of a temporary file or folder beside target: a "~" on Windows or
// a "." elsewhere, target's name, the process ID and an attempt number.
std::string temporaryName(const std::string& target, int attempt);

}  // namespace fileio

#endif
