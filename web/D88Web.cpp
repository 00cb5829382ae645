// The C interface of the web page's WebAssembly module. Every call works on
// files in Emscripten's in-memory file system and writes to standard output
// and standard error, which the page captures byte for byte: the same code
// as d88info --json, d88extract and d88repack, behind one small seam.
#include "D88File.h"
#include "DiskView.h"
#include "HandedFiles.h"
#include "RepackRun.h"
#include "Report.h"
#include "Run.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

uint8_t fileBuffer[titledisk::extractionBufferSize];

}  // namespace

extern "C" {

// d88info --json on the D88 file at path; returns its exit status.
int d88_report(const char* path)
{
    D88File disk;
    int status = 1;
    if (disk.open(path)) {
        info::ReportOptions options;
        options.json = true;
        status = info::writeReport(disk, path, options);
    }
    std::fflush(stdout);
    return status;
}

// d88extract on path, run in folder (which must be empty), which is left
// again afterwards even when the run stopped inside "FILES".
int d88_extract(const char* path, const char* folder)
{
    if (chdir(folder) != 0)
        return -1;
    const char* argv[] = {"d88extract", path, nullptr};
    const int status = runExtractor(2, argv);
    std::fflush(stdout);
    chdir("/");
    return status;
}

// The bytes d88extract writes for the file name of image (a table file, or
// PROG), into a buffer whose address d88_file_data gives. The length, or -1
// when d88extract writes no such file from that image.
int d88_read_file(const char* path, int image, const char* name)
{
    using namespace titledisk;
    D88File disk;
    if (!disk.open(path) || image < 0 || image >= disk.imageCount())
        return -1;
    DiskView view;
    viewDisk(disk, image, view);
    if (!view.readable())
        return -1;
    FileRead read{-1, 0, false};
    FileRun run{};
    if (std::strcmp(name, soundDriverName) == 0) {
        if (!view.system())
            return -1;
        run = soundDriverRun();
        read = readFile(disk, run, fileBuffer);
    }
    for (int i = 0; i < view.fileCount && read.end < 0; ++i) {
        if (std::strcmp(view.files[i].name, name) == 0) {
            run = fileRun(view.files[i]);
            read = readFile(disk, run, fileBuffer);
        }
    }
    if (read.end < 0)
        return -1;
    std::memmove(fileBuffer, fileBuffer + run.offset, static_cast<size_t>(read.end - run.offset));
    return read.end - run.offset;
}

const uint8_t* d88_file_data()
{
    return fileBuffer;
}

// d88repack in folder -o out, with --grow when grow is not 0; returns its
// exit status. out is a new name each time: --force only lets the rename
// replace without a hard link, which the in-memory file system lacks.
int d88_repack(const char* in, const char* folder, const char* out, int grow)
{
    const char* argv[] = {"d88repack", in, folder, "-o", out, "--force", "--grow", nullptr};
    const int status = runRepack(grow ? 7 : 6, argv);
    std::fflush(stdout);
    return status;
}

// 1 for the names d88repack takes (PROG, A00..E83), 0 for others.
int d88_is_title_name(const char* name)
{
    return repack::isTitleFileName(name) ? 1 : 0;
}

}  // extern "C"
