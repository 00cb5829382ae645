#include "Run.h"

#include "ConsoleTexts.h"
#include "D88File.h"
#include "DiskStep.h"
#include "Platform.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char defaultProgramName[] = "d88extract";
constexpr char outputFolder[] = "FILES";

char pathBuffer[260];

int runOver(D88File& disk, int argc, const char* const* argv)
{
    if (argc < 2 || argv[1] == nullptr) {
        const char* program = argc >= 1 && argv[0] != nullptr ? argv[0] : defaultProgramName;
        std::fprintf(stderr, texts::usage, program);
        return 1;
    }
    const bool folderMode = !(argc >= 3 && argv[2] != nullptr && std::strcmp(argv[2], "-d") == 0);
    if (!disk.open(argv[1])) {
        std::fputs(texts::openFailed, stderr);
        return 1;
    }
    const int images = disk.imageCount();

    // Whether the folder could be made or entered is not looked at: an
    // existing folder is simply entered, and otherwise the files land in the
    // working directory.
    if (folderMode) {
        std::snprintf(pathBuffer, sizeof pathBuffer, "%s", outputFolder);
        platform::makeFolder(pathBuffer);
        platform::enterFolder(pathBuffer);
        std::printf(texts::headerFolder, disk.diskName(), pathBuffer);
    } else {
        std::printf(texts::headerHere, disk.diskName());
    }

    // A file that could not be written does not stop the run, but the run
    // does not end as a success either.
    bool allWritten = true;
    for (int i = 0; i < images; ++i) {
        disk.selectImage(i);
        const DiskResult result = extractDisk(disk);
        if (result == DiskResult::tableFailed)
            return 1;
        allWritten &= result == DiskResult::done;
    }
    if (folderMode)
        platform::enterFolder("..");
    return allWritten ? 0 : 1;
}

}  // namespace

int runExtractor(int argc, const char* const* argv)
{
    // The one reader of the run; it closes the D88 file when the run ends.
    D88File disk;
    const int status = runOver(disk, argc, argv);
    std::fflush(stdout);
    return status;
}
