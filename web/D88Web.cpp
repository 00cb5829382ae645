// The C interface of the web page's WebAssembly module: the library calls
// under d88extract and d88repack, over the chosen D88 files'
// bytes in the module's memory (d88patch's are in PatchCalls.cpp). Each
// call writes to standard output and standard error exactly what the
// command line prints, which the page captures byte for byte. Only d88extract's output files go through
// Emscripten's in-memory file system, because d88extract writes files.
#include "D88File.h"
#include "DiskView.h"
#include "HandedFiles.h"
#include "HeldAcrossFiles.h"
#include "OutcomeExit.h"
#include "PageReport.h"
#include "PageState.h"
#include "Repack.h"
#include "Run.h"
#include "Wording.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The chosen D88 files, and the files handed in for a repack or a patch.
web::ChosenFiles& chosen = web::pageState().chosen;
repack::HandedFiles& handed = web::pageState().handed;
std::vector<std::string>& ignoredNames = web::pageState().ignoredNames;

uint8_t fileBuffer[titledisk::extractionBufferSize];

// OUT's bytes of the last repack that could be written, until they are
// released, and whether they differ from the chosen file's.
repack::Bytes output;
bool outputChanges = false;

// d88repack's work on one chosen file with the handed files as the folder
// FILES, on a copy of its bytes in output (the chosen file stays as it is
// for the repacks after it). The one call of the library's repack.
repack::Outcome repackChosen(const web::ChosenFile& file, const repack::Names& names, bool grow)
{
    repack::Options options;
    options.grow = grow;
    output.assign(file.bytes.get(), file.bytes.get() + file.size);
    return repack::repackBytes(output.data(), output.size(), handed, options, names);
}

bool differs(const repack::Bytes& bytes, const web::ChosenFile& file)
{
    return bytes.size() != file.size || (file.size > 0 && std::memcmp(bytes.data(), file.bytes.get(), file.size) != 0);
}

}  // namespace

extern "C" {

// Forgets every chosen D88 file, the handed files and any output.
void d88_choose_none()
{
    chosen.clear();
    handed.clear();
    ignoredNames.clear();
    repack::Bytes().swap(output);
}

// Adds size bytes at bytes (from malloc; the module frees them) to the
// chosen files, as the file called name. 1 when it is taken; 0 when a
// chosen file already has that name.
int d88_choose(const char* name, uint8_t* bytes, size_t size)
{
    return chosen.add(name, bytes, size) ? 1 : 0;
}

int d88_chosen_count()
{
    return chosen.count();
}

// The name of chosen file number file (0 on), in the byte order of the
// names; nullptr outside them.
const char* d88_chosen_name(int file)
{
    const web::ChosenFile* found = chosen.at(file);
    return found != nullptr ? found->name.c_str() : nullptr;
}

// d88extract on chosen file number file, run in folder: its files land in
// folder/FILES, over those of the files extracted there before, as on the
// console. The working directory is "/" again afterwards.
int d88_extract(int file, const char* folder)
{
    const web::ChosenFile* found = chosen.at(file);
    if (found == nullptr || chdir(folder) != 0)
        return -1;
    D88File disk;
    found->open(disk);
    const int status = extractImages(disk, true, found->name.c_str());
    std::fflush(stdout);
    chdir("/");
    return status;
}

// 1 when the page offers the files d88extract writes from chosen file
// number file, 0 when it does not (web/PageReport.h) or there is no such
// file: the page extracts those elsewhere than into the ZIP's FILES.
int d88_offers_files(int file)
{
    const web::ChosenFile* found = chosen.at(file);
    return found != nullptr && web::offersFiles(*found) ? 1 : 0;
}

// The bytes d88extract writes for the file name of image of chosen file
// number file (a table file, or PROG), into a buffer whose address
// d88_file_data gives. The length, or -1 when d88extract writes no such
// file from that image.
int d88_read_file(int file, int image, const char* name)
{
    using namespace titledisk;
    const web::ChosenFile* found = chosen.at(file);
    if (found == nullptr)
        return -1;
    D88File disk;
    found->open(disk);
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

// Hands one file to the next repack or patch made, copying its size bytes.
// 1 when it is taken (PROG, A00..E83), 0 when its name is another one,
// which the summary names as ignored, as d88repack names such names in
// FOLDER (or refuses, when it differs from a title file's name only in
// letter case).
int d88_hand_file(const char* name, const uint8_t* bytes, size_t size)
{
    if (!repack::isTitleFileName(name)) {
        ignoredNames.push_back(name);
        return 0;
    }
    handed[name].assign(bytes, bytes + size);
    return 1;
}

// Forgets the handed files.
void d88_release_handed()
{
    handed.clear();
    ignoredNames.clear();
}

// The refusals that no one chosen file's repack makes because they concern
// the chosen files together: a handed file of a disk that no chosen file
// holds, and a changed one of a disk that several hold. Prints them on
// standard error, one line each, and returns how many lines there are.
int d88_refuse_across_files()
{
    const web::AcrossFiles refusals = web::refusalsAcrossFiles(chosen, handed);
    std::fputs(web::acrossFilesText(refusals).c_str(), stderr);
    std::fflush(stderr);
    return static_cast<int>(refusals.noCarrier.size() + refusals.severalCarriers.size());
}

// d88repack on chosen file number file with the handed files as the folder
// FILES, with --grow when grow is not 0; returns its exit status (-1 for
// no such file). On 0, OUT's bytes wait at d88_output_data until
// d88_release_output, and d88_output_changes tells whether they differ
// from the chosen file's. The "wrote" line is the page's to print, once it
// knows that every chosen file's repack can be written.
int d88_repack(int file, int grow)
{
    repack::Bytes().swap(output);
    outputChanges = false;
    const web::ChosenFile* found = chosen.at(file);
    if (found == nullptr)
        return -1;
    const repack::Names names{found->name, "FILES", ignoredNames};
    const repack::Outcome outcome = repackChosen(*found, names, grow != 0);
    std::fputs(repack::summaryText(outcome, names).c_str(), stdout);
    std::fflush(stdout);
    std::fputs(repack::errorText(outcome, names).c_str(), stderr);
    std::fflush(stderr);
    if (outcome.status == repack::Status::written)
        outputChanges = differs(output, *found);
    else
        repack::Bytes().swap(output);
    return cli::exitOf(outcome.status);
}

int d88_output_changes()
{
    return outputChanges ? 1 : 0;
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
    outputChanges = false;
}

}  // extern "C"
