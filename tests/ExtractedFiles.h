// What d88extract writes for each listed file of a D88 file's bytes, by
// name, as the repack tests compare it.
#ifndef D88EXTRACT_TESTS_EXTRACTEDFILES_H
#define D88EXTRACT_TESTS_EXTRACTEDFILES_H

#include "D88Builder.h"
#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"
#include "HandedFiles.h"

inline repack::HandedFiles extracted(const d88::Bytes& bytes)
{
    D88File disk;
    disk.openBytes(bytes.data(), bytes.size());
    repack::HandedFiles files;
    titledisk::DiskView view;
    for (int i = 0; i < disk.imageCount(); ++i) {
        titledisk::viewDisk(disk, i, view);
        for (int j = 0; j < view.fileCount; ++j) {
            const repack::ExtractedView file = repack::extractInPlace(disk, titledisk::fileRun(view.files[j]));
            files[view.files[j].name] = d88::Bytes(file.bytes, file.bytes + file.size);
        }
    }
    return files;
}

#endif
