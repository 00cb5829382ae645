// The C interface of the web page's WebAssembly module: the library calls
// under d88info --json, d88extract and d88repack, over the chosen D88 file's
// bytes in the module's memory. Each call writes to standard output and
// standard error exactly what the command line prints, which the page
// captures byte for byte. Only d88extract's output files go through
// Emscripten's in-memory file system, because d88extract writes files.
#include "D88File.h"
#include "DiskView.h"
#include "HandedFiles.h"
#include "Repack.h"
#include "Report.h"
#include "Run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// The chosen D88 file. Its bytes come from malloc and are the module's
// until the next file replaces them.
struct CurrentFile {
    std::string name;
    uint8_t* bytes = nullptr;
    size_t size = 0;
};
CurrentFile current;

// The reader needs an address even for an empty file.
const uint8_t noBytes[1] = {};

void openCurrent(D88File& disk)
{
    disk.openBytes(current.bytes != nullptr ? current.bytes : noBytes, current.size);
}

uint8_t fileBuffer[titledisk::extractionBufferSize];

// The files handed in for the next repack, and the names among them that
// are not the title's; both are used up by the repack.
repack::HandedFiles handed;
int ignoredNames = 0;

// OUT's bytes of the last repack that wrote, until they are released.
repack::Bytes output;

}  // namespace

extern "C" {

// Makes size bytes at bytes (from malloc; the module frees them) the current
// D88 file, called name; frees the previous one's bytes and forgets any
// files handed in for it.
void d88_open(const char* name, uint8_t* bytes, size_t size)
{
    std::free(current.bytes);
    current = CurrentFile{name, bytes, size};
    handed.clear();
    ignoredNames = 0;
}

// d88info --json on the current file, which it names by its name; returns
// the exit status.
int d88_report()
{
    D88File disk;
    openCurrent(disk);
    info::ReportOptions options;
    options.json = true;
    const int status = info::writeReport(disk, current.name.c_str(), options);
    std::fflush(stdout);
    return status;
}

// d88extract on the current file, run in folder (which must be empty): its
// files land in folder/FILES. The working directory is "/" again afterwards.
int d88_extract(const char* folder)
{
    if (chdir(folder) != 0)
        return -1;
    D88File disk;
    openCurrent(disk);
    const int status = extractImages(disk, true);
    std::fflush(stdout);
    chdir("/");
    return status;
}

// The bytes d88extract writes for the file name of image (a table file, or
// PROG), into a buffer whose address d88_file_data gives. The length, or -1
// when d88extract writes no such file from that image.
int d88_read_file(int image, const char* name)
{
    using namespace titledisk;
    D88File disk;
    openCurrent(disk);
    if (image < 0 || image >= disk.imageCount())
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

// Hands one file to the next repack, copying its size bytes. 1 when it is
// taken (PROG, A00..E83), 0 when its name is another one, which the summary
// counts as ignored, as d88repack counts such names in FOLDER.
int d88_hand_file(const char* name, const uint8_t* bytes, size_t size)
{
    if (!repack::isTitleFileName(name)) {
        ++ignoredNames;
        return 0;
    }
    handed[name].assign(bytes, bytes + size);
    return 1;
}

// d88repack on the current file with the handed files as the folder FILES,
// with --grow when grow is not 0; returns its exit status. On 0 it prints
// the "wrote" line d88repack adds once it has written out, and OUT's bytes
// wait at d88_output_data until d88_release_output.
int d88_repack(int grow, const char* out)
{
    output.clear();
    repack::Options options;
    options.grow = grow != 0;
    const repack::Names names{current.name, "FILES", ignoredNames};
    // The current file stays as it is: the repack patches a copy of it.
    output.assign(current.bytes, current.bytes + current.size);
    const repack::Outcome outcome = repack::repackBytes(output.data(), output.size(), handed, options, names);
    handed.clear();
    ignoredNames = 0;
    std::fputs(outcome.out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(outcome.err.c_str(), stderr);
    if (outcome.status == repack::written)
        std::printf("wrote %s\n", out);
    else
        repack::Bytes().swap(output);
    std::fflush(stdout);
    return outcome.status;
}

const uint8_t* d88_output_data()
{
    return output.data();
}

size_t d88_output_size()
{
    return output.size();
}

void d88_release_output()
{
    repack::Bytes().swap(output);
}

}  // extern "C"
