#include "DiskView.h"

#include <cstring>

namespace titledisk {

FileRun soundDriverRun()
{
    return {soundDriver, systemArea, 0, soundDriverSize};
}

FileRun fileRun(const FileEntry& file)
{
    return {fileAreaSector(file.track, file.sector), fileArea, file.offset, file.length};
}

int32_t readRun(D88File& disk, const FileRun& run, uint8_t* dest, int32_t length, const D88File::RunTrace* trace)
{
    disk.setSectorRange(run.range.first, run.range.last);
    const SectorId& at = run.start;
    if (trace != nullptr)
        return disk.readTracedSectors(at, dest, length, *trace);
    return disk.readSectors(at.track, at.c, at.h, at.r, at.n, dest, length);
}

int32_t traceRun(D88File& disk, const FileRun& run, int32_t length, const D88File::RunTrace& trace)
{
    disk.setSectorRange(run.range.first, run.range.last);
    return disk.traceSectors(run.start, length, trace);
}

int32_t extractionEnd(int32_t offset, int32_t size)
{
    if (offset < 0 || size < 0 || offset >= extractionBufferSize)
        return -1;
    return size < extractionBufferSize - offset ? offset + size : extractionBufferSize;
}

FileRead readFile(D88File& disk, const FileRun& run, uint8_t (&buffer)[extractionBufferSize],
                  const D88File::RunTrace* trace)
{
    // Of a length of 0 nothing can be missing, whether or not its start
    // can be read.
    const bool empty = run.size == 0;
    const int32_t end = extractionEnd(run.offset, run.size);
    if (end < 0)
        return {-1, 0, empty};
    // A read that delivers all end bytes overwrites every one of them, so
    // the buffer is cleared only for one that stops short, which is then
    // made again into it: a short sector's bytes arrive though they are not
    // counted, and clearing from the count on would lose them. The read
    // made again walks as the first did: it is not traced again.
    int32_t got = readRun(disk, run, buffer, end, trace);
    if (got < end) {
        std::memset(buffer, 0, static_cast<size_t>(end));
        got = readRun(disk, run, buffer, end);
    }
    if (got == 0)
        return {-1, 0, empty};
    return {end, got, got == end && end - run.offset == run.size};
}

FileLoss lossOf(const FileRead& read)
{
    if (read.complete)
        return FileLoss::none;
    return read.end < 0 ? FileLoss::whole : FileLoss::part;
}

bool writeRun(D88File& disk, const FileRun& run, const uint8_t* bytes, int32_t length, D88File::WriteFault& fault)
{
    disk.setSectorRange(run.range.first, run.range.last);
    return disk.writeSectors(run.start, run.offset, bytes, length, fault);
}

bool canWriteRun(D88File& disk, const FileRun& run, int32_t length, D88File::WriteFault& fault)
{
    disk.setSectorRange(run.range.first, run.range.last);
    return disk.canWriteSectors(run.start, run.offset, length, fault);
}

void viewDisk(D88File& disk, int image, DiskView& view)
{
    disk.selectImage(image);
    view.image = image;
    view.found = recogniseDisk(disk, view.table);
    view.fileCount = view.readable() ? listFiles(view.table, view.found.kind.letter, view.files) : 0;
}

}  // namespace titledisk
