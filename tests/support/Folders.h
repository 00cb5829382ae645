// Folders of files the tests hand the tools and read back, and what the
// real d88extract writes.
#ifndef D88EXTRACT_TESTS_FOLDERS_H
#define D88EXTRACT_TESTS_FOLDERS_H

#include "D88Builder.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;
using Files = std::map<std::string, d88::Bytes>;  // by file name

// folder made afresh (whatever was there removed), holding files.
void writeFolder(const fs::path& folder, const Files& files);

// The names directly in folder: what a tool left behind.
std::set<std::string> namesIn(const fs::path& folder);

// Every regular file under folder, by its path relative to it in UTF-8
// ("FILES/B02").
Files filesUnder(const fs::path& folder);

// What the real d88extract leaves in FILES, run in work on each D88 file in
// turn; every run must end with a status of at most worstStatus.
Files extractedFiles(const std::vector<fs::path>& d88Files, const fs::path& work, int worstStatus = 0);
// The same in a temporary folder of its own.
Files extractedFiles(const std::vector<fs::path>& d88Files, int worstStatus = 0);

}  // namespace testing_support

#endif
