/*
 * Writes, lists and reads back folders of files, and runs the extractor over several D88 files to
 * collect what it leaves in FILES.
 */
#include "Folders.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace testing_support {

void writeFolder(const fs::path& folder, const Files& files)
{
    // Old content goes first, so the folder ends up with exactly the given files.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        d88::writeFile((folder / name).string(), bytes);
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

Files filesUnder(const fs::path& folder)
{
    Files files;
    // Keys are paths relative to the folder with forward slashes, so they are the same on every
    // platform.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_u8string()] = d88::readFile(entry.path().string());
    return files;
}

Files extractedFiles(const std::vector<fs::path>& d88Files, const fs::path& work, int worstStatus)
{
    for (const fs::path& file : d88Files) {
        const RunResult result = Program::get().run({file.string()}, work);
        // A bad status is reported, but the remaining files still run.
        EXPECT_TRUE(result.status >= 0 && result.status <= worstStatus)
            << file.string() << ": status " << result.status << ", " << result.err;
    }
    return d88::filesIn(work / "FILES");
}

Files extractedFiles(const std::vector<fs::path>& d88Files, int worstStatus)
{
    // The result holds the bytes themselves and does not need the folder afterwards.
    const TempDir work;
    return extractedFiles(d88Files, work.path(), worstStatus);
}

}  // namespace testing_support
