#include "DiskStep.h"

#include "ConsoleTexts.h"
#include "D88File.h"
#include "TerminalText.h"
#include "WriteAtOnce.h"

#include <cstdio>

namespace {

titledisk::DiskView view;
uint8_t extractionBuffer[titledisk::extractionBufferSize];

// True when the file came out in full, or there was nothing of it to read.
bool extractRun(D88File& disk, const char* name, const titledisk::FileRun& run)
{
    const Extraction result = extractFile(disk, name, run);
    return result == Extraction::written || result == Extraction::nothingToRead;
}

bool extractFiles(D88File& disk)
{
    bool allExtracted = true;
    for (int i = 0; i < view.fileCount; ++i) {
        const titledisk::FileEntry& file = view.files[i];
        fileio::printShiftJis(stdout, texts::fileLine, file.name, file.track, file.sector, file.offset, file.length);
        allExtracted &= extractRun(disk, file.name, titledisk::fileRun(file));
    }
    return allExtracted;
}

}  // namespace

Extraction extractFile(D88File& disk, const char* name, const titledisk::FileRun& run)
{
    // The read clears what it covers first, which keeps bytes of earlier
    // files out of a file whose sectors run short.
    const titledisk::FileRead read = titledisk::readFile(disk, run, extractionBuffer);
    const titledisk::FileLoss loss = titledisk::lossOf(read);
    if (read.end < 0) {
        if (loss == titledisk::FileLoss::none)
            return Extraction::nothingToRead;
        fileio::printShiftJis(stderr, texts::fileNotRead, name);
        return Extraction::notRead;
    }
    // A file that cannot be written is lost for that reason alone, whatever
    // the disk delivered of it.
    if (!fileio::writeAtOnce(name, extractionBuffer + run.offset, static_cast<size_t>(read.end - run.offset))) {
        fileio::printShiftJis(stderr, texts::fileNotWritten, name);
        return Extraction::notWritten;
    }
    if (loss == titledisk::FileLoss::none)
        return Extraction::written;
    fileio::printShiftJis(stderr, texts::filePartNotRead, name);
    return Extraction::writtenShort;
}

DiskResult extractDisk(D88File& disk, int index, bool& listsFiles)
{
    using namespace titledisk;
    viewDisk(disk, index, view);
    listsFiles = view.fileCount > 0;
    if (view.found.table == TableRead::firstTableFailed) {
        fileio::putShiftJis(texts::directoryFailed, stderr);
        return DiskResult::tableFailed;
    }
    bool allExtracted = true;
    if (!view.system()) {
        fileio::printShiftJis(stdout, texts::dataDiskRecognised, '0' + view.found.kind.number);
    } else {
        // The recognition text comes before the failure of the second table.
        fileio::putShiftJis(texts::systemDiskRecognised, stdout);
        if (view.found.table == TableRead::systemTableFailed) {
            fileio::putShiftJis(texts::directoryFailed, stderr);
            return DiskResult::tableFailed;
        }
        allExtracted = extractRun(disk, soundDriverName, soundDriverRun());
        fileio::putShiftJis(texts::soundDriverWritten, stdout);
    }
    allExtracted &= extractFiles(disk);
    return allExtracted ? DiskResult::done : DiskResult::filesLost;
}
