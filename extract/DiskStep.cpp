#include "DiskStep.h"

#include "ConsoleTexts.h"
#include "D88File.h"

#include <cstdio>

namespace {

titledisk::DiskView view;
uint8_t extractionBuffer[titledisk::extractionBufferSize];

// True when the file was written or there was nothing to write.
bool extractRun(D88File& disk, const char* name, const titledisk::FileRun& run)
{
    return extractFile(disk, name, run) != Extraction::notWritten;
}

bool extractFiles(D88File& disk)
{
    bool allWritten = true;
    for (int i = 0; i < view.fileCount; ++i) {
        const titledisk::FileEntry& file = view.files[i];
        std::printf(texts::fileLine, file.name, file.track, file.sector, file.offset, file.length);
        allWritten &= extractRun(disk, file.name, titledisk::fileRun(file));
    }
    return allWritten;
}

bool writeFile(const char* name, const uint8_t* bytes, size_t length)
{
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr)
        return false;
    // The file is written with one call; a stream buffer would only copy it.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(bytes, 1, length, out) == length;
    const bool closed = std::fclose(out) == 0;
    if (written && closed)
        return true;
    // A file cut short (a full disk, a size limit) must not pass for the real one.
    std::remove(name);
    return false;
}

}  // namespace

Extraction extractFile(D88File& disk, const char* name, const titledisk::FileRun& run)
{
    // The read clears what it covers first, which keeps bytes of earlier
    // files out of a file whose sectors run short.
    const titledisk::FileRead read = titledisk::readFile(disk, run, extractionBuffer);
    if (read.end < 0)
        return Extraction::nothingRead;
    if (writeFile(name, extractionBuffer + run.offset, static_cast<size_t>(read.end - run.offset)))
        return Extraction::written;
    std::fprintf(stderr, texts::fileNotWritten, name);
    return Extraction::notWritten;
}

DiskResult extractDisk(D88File& disk, int index)
{
    using namespace titledisk;
    viewDisk(disk, index, view);
    if (view.found.table == TableRead::firstTableFailed) {
        std::fputs(texts::directoryFailed, stderr);
        return DiskResult::tableFailed;
    }
    bool allWritten = true;
    if (!view.system()) {
        std::printf(texts::dataDiskRecognised, '0' + view.found.kind.number);
    } else {
        // The recognition text comes before the failure of the second table.
        std::fputs(texts::systemDiskRecognised, stdout);
        if (view.found.table == TableRead::systemTableFailed) {
            std::fputs(texts::directoryFailed, stderr);
            return DiskResult::tableFailed;
        }
        allWritten = extractRun(disk, soundDriverName, soundDriverRun());
        std::fputs(texts::soundDriverWritten, stdout);
    }
    allWritten &= extractFiles(disk);
    return allWritten ? DiskResult::done : DiskResult::outputFailed;
}
