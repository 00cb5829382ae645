#include "DiskStep.h"

#include "ConsoleTexts.h"
#include "D88File.h"
#include "FileTable.h"

#include <cstdio>
#include <cstring>

namespace {

uint8_t tableBuffer[titledisk::tableSize];
uint8_t extractionBuffer[titledisk::extractionBufferSize];
titledisk::FileEntry fileList[titledisk::maxFiles];

bool extractAt(D88File& disk, const char* name, const titledisk::SectorLocation& at,
               int32_t offset, int32_t size)
{
    return extractFile(disk, name, at.track, at.c, at.h, at.r, at.n, offset, size);
}

void extractFiles(D88File& disk, char letter)
{
    const int count = titledisk::listFiles(tableBuffer, letter, fileList);
    for (int i = 0; i < count; ++i) {
        const titledisk::FileEntry& file = fileList[i];
        std::printf(texts::fileLine, file.name, file.track, file.sector, file.offset, file.length);
        extractAt(disk, file.name, titledisk::fileStart(file), file.offset, file.length);
    }
}

}  // namespace

bool extractFile(D88File& disk, const char* name, int track, int c, int h, int r, int n,
                 int32_t offset, int32_t size)
{
    const int32_t end = titledisk::extractionEnd(offset, size);
    if (end < 0)
        return false;
    // Clearing what the read covers keeps bytes of earlier files out of a
    // file whose sectors run short.
    std::memset(extractionBuffer, 0, static_cast<size_t>(end));
    if (disk.readSectors(track, c, h, r, n, extractionBuffer, end) == 0)
        return false;
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr)
        return false;
    // The file is written with one call; a stream buffer would only copy it.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const size_t length = static_cast<size_t>(end - offset);
    const bool written = std::fwrite(extractionBuffer + offset, 1, length, out) == length;
    return std::fclose(out) == 0 && written;
}

bool extractDisk(D88File& disk)
{
    using namespace titledisk;
    const Recognition found = recogniseDisk(disk, tableBuffer);
    if (found.table == TableRead::firstTableFailed) {
        std::fputs(texts::directoryFailed, stderr);
        return false;
    }
    if (found.kind.number != 0) {
        std::printf(texts::dataDiskRecognised, '0' + found.kind.number);
    } else {
        // The recognition text comes before the failure of the second table.
        std::fputs(texts::systemDiskRecognised, stdout);
        if (found.table == TableRead::systemTableFailed) {
            std::fputs(texts::directoryFailed, stderr);
            return false;
        }
        // The sound driver is read with the sector range of the tables.
        extractAt(disk, soundDriverName, soundDriver, 0, soundDriverSize);
        std::fputs(texts::soundDriverWritten, stdout);
    }
    disk.setSectorRange(fileAreaFirstSector, fileAreaLastSector);
    extractFiles(disk, found.kind.letter);
    return true;
}
