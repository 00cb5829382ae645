#include "Run.h"

#include "ConsoleTexts.h"
#include "D88File.h"
#include "DiskStep.h"
#include "ExitStatus.h"
#include "Folders.h"
#include "Streams.h"
#include "TerminalText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char defaultProgramName[] = "d88extract";
constexpr char outputFolder[] = "FILES";

char pathBuffer[260];

int extractEach(D88File& disk, const char* path)
{
    // A file that was not read in full, or could not be written, does not
    // stop the run, but the run does not end as a success either.
    bool allExtracted = true;
    bool anyListed = false;
    for (int i = 0; i < disk.imageCount(); ++i) {
        bool listsFiles = false;
        const DiskResult result = extractDisk(disk, i, listsFiles);
        if (result == DiskResult::tableFailed)
            return cli::failure;
        allExtracted &= result == DiskResult::done;
        anyListed |= listsFiles;
    }
    // Any sector 1 of 256 bytes reads as a file table: a file without images,
    // or whose tables all list nothing (another system's disks, blank ones),
    // holds none of the title's disks, whatever was recognised on the way.
    if (!anyListed) {
        std::fflush(stdout);
        fileio::printShiftJis(stderr, texts::noTitleDisk, path);
        return cli::failure;
    }
    return allExtracted ? cli::success : cli::failure;
}

int runOver(D88File& disk, int argc, const char* const* argv)
{
    if (argc < 2 || argv[1] == nullptr) {
        const char* program = argc >= 1 && argv[0] != nullptr ? argv[0] : defaultProgramName;
        fileio::printShiftJis(stderr, texts::usage, program);
        return cli::failure;
    }
    const bool folderMode = !(argc >= 3 && argv[2] != nullptr && std::strcmp(argv[2], "-d") == 0);
    if (!disk.openStream(fileio::openStream(argv[1], "rb"))) {
        fileio::putShiftJis(texts::openFailed, stderr);
        return cli::failure;
    }
    return extractImages(disk, folderMode, argv[1]);
}

}  // namespace

int extractImages(D88File& disk, bool folderMode, const char* path)
{
    // Whether the folder could be made or entered is not looked at: an
    // existing folder is simply entered, and otherwise the files land in the
    // working directory.
    bool entered = false;
    if (folderMode) {
        std::snprintf(pathBuffer, sizeof pathBuffer, "%s", outputFolder);
        fileio::makeFolder(pathBuffer);
        entered = fileio::enterFolder(pathBuffer);
        fileio::printShiftJis(stdout, texts::headerFolder, disk.diskName(), pathBuffer);
    } else {
        fileio::printShiftJis(stdout, texts::headerHere, disk.diskName());
    }
    const int status = extractEach(disk, path);
    if (entered)
        fileio::enterFolder("..");
    return status;
}

int runExtractor(int argc, const char* const* argv)
{
    // The one reader of the run; it closes the D88 file when the run ends.
    D88File disk;
    const int status = runOver(disk, argc, argv);
    std::fflush(stdout);
    return status;
}
