#include "DiskStep.h"

#include "ConsoleTexts.h"
#include "D88File.h"
#include "FileTable.h"

#include <cstdio>

namespace {

uint8_t tableBuffer[titledisk::tableSize];
uint8_t extractionBuffer[titledisk::extractionBufferSize];
titledisk::FileEntry fileList[titledisk::maxFiles];

// True when the file was written or there was nothing to write.
bool extractAt(D88File& disk, const char* name, const titledisk::SectorLocation& at,
               int32_t offset, int32_t size)
{
    return extractFile(disk, name, at.track, at.c, at.h, at.r, at.n, offset, size) != Extraction::notWritten;
}

bool extractFiles(D88File& disk, char letter)
{
    bool allWritten = true;
    const int count = titledisk::listFiles(tableBuffer, letter, fileList);
    for (int i = 0; i < count; ++i) {
        const titledisk::FileEntry& file = fileList[i];
        std::printf(texts::fileLine, file.name, file.track, file.sector, file.offset, file.length);
        allWritten &= extractAt(disk, file.name, titledisk::fileStart(file), file.offset, file.length);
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

Extraction extractFile(D88File& disk, const char* name, int track, int c, int h, int r, int n,
                       int32_t offset, int32_t size)
{
    // The read clears what it covers first, which keeps bytes of earlier
    // files out of a file whose sectors run short.
    const titledisk::FileRead read = titledisk::readFile(disk, {track, c, h, r, n}, offset, size, extractionBuffer);
    if (read.end < 0)
        return Extraction::nothingRead;
    if (writeFile(name, extractionBuffer + offset, static_cast<size_t>(read.end - offset)))
        return Extraction::written;
    std::fprintf(stderr, texts::fileNotWritten, name);
    return Extraction::notWritten;
}

DiskResult extractDisk(D88File& disk)
{
    using namespace titledisk;
    const Recognition found = recogniseDisk(disk, tableBuffer);
    if (found.table == TableRead::firstTableFailed) {
        std::fputs(texts::directoryFailed, stderr);
        return DiskResult::tableFailed;
    }
    bool allWritten = true;
    if (found.kind.number != 0) {
        std::printf(texts::dataDiskRecognised, '0' + found.kind.number);
    } else {
        // The recognition text comes before the failure of the second table.
        std::fputs(texts::systemDiskRecognised, stdout);
        if (found.table == TableRead::systemTableFailed) {
            std::fputs(texts::directoryFailed, stderr);
            return DiskResult::tableFailed;
        }
        // The sound driver is read with the sector range of the tables.
        allWritten = extractAt(disk, soundDriverName, soundDriver, 0, soundDriverSize);
        std::fputs(texts::soundDriverWritten, stdout);
    }
    disk.setSectorRange(fileAreaFirstSector, fileAreaLastSector);
    allWritten &= extractFiles(disk, found.kind.letter);
    return allWritten ? DiskResult::done : DiskResult::outputFailed;
}
