/*
 * Reads D88 files and title files with a size limit for each kind, and puts an excess of size into
 * words or into a refusal. The single-file readers share one pattern: the reading layer reports
 * whole, too large or failed, and only the too large case gets its reason here. The folder reader
 * hands its rules to the reading layer and then sorts what was found into the caller's lists.
 */
#include "Inputs.h"

#include "D88File.h"
#include "DiskView.h"
#include "ReadFile.h"
#include "ReadFolder.h"
#include "Wording.h"

#include <utility>

namespace cli {

namespace {

constexpr uint64_t wholeDisk = static_cast<uint64_t>(titledisk::extractionBufferSize);
const char tooLargeForD88[] = "larger than a D88 file can be (2 GiB)";

// One body for both kinds of buffer, so that the limit and the wording cannot drift apart between
// the two overloads.
template <typename Destination>
bool readD88Into(const std::string& path, Destination& bytes, std::string& reason)
{
    uint64_t size = 0;
    switch (fileio::readWholeFile(path.c_str(), D88File::maxFileSize, bytes, size, reason)) {
    case fileio::ReadResult::whole:
        return true;
    case fileio::ReadResult::tooLarge:
        reason = tooLargeForD88;
        break;
    case fileio::ReadResult::failed:
        // The reason stays as readWholeFile left it.
        break;
    }
    return false;
}

}  // namespace

bool readD88File(const std::string& path, fileio::FileBytes& bytes, std::string& reason)
{
    return readD88Into(path, bytes, reason);
}

bool readD88File(const std::string& path, fileio::FreshBytes& bytes, std::string& reason)
{
    return readD88Into(path, bytes, reason);
}

bool readTitleFile(const std::string& path, repack::Bytes& bytes, std::string& reason)
{
    uint64_t size = 0;
    switch (fileio::readWholeFile(path.c_str(), wholeDisk, bytes, size, reason)) {
    case fileio::ReadResult::whole:
        return true;
    case fileio::ReadResult::tooLarge:
        // Here size tells how long the file is, which the refusal's wording needs.
        reason = repack::longerThanADisk(static_cast<int64_t>(size));
        break;
    case fileio::ReadResult::failed:
        break;
    }
    return false;
}

bool readTitleFolder(const char* folder, repack::HandedFiles& files, std::vector<std::string>& ignored,
                     std::string& problem, std::vector<repack::Refusal>& tooLong, const KeepFile& keep, int* dropped)
{
    fileio::FolderRead how;
    how.wanted = repack::isTitleFileName;
    how.limit = wholeDisk;
    how.keep = keep;
    fileio::FolderFiles found;
    // The caller's lists are moved in and moved back rather than copied. Moving back happens
    // before the result is looked at, so the caller has its lists again after a failed read too.
    found.files = std::move(files);
    found.others = std::move(ignored);
    const bool read = fileio::readFolder(folder, how, found, problem);
    files = std::move(found.files);
    ignored = std::move(found.others);
    // Adds to the caller's count, which must therefore start at a set value; several folders can
    // share one counter.
    if (dropped != nullptr)
        *dropped += found.declined;
    // Refused before anything else, whichever disk it belongs to.
    for (const fileio::LongFile& file : found.tooLong) {
        repack::Refusal made;
        made.reason = repack::Reason::longerThanADisk;
        made.file = file.name;
        made.bytes = static_cast<int64_t>(file.size);
        tooLong.push_back(made);
    }
    // Files that are too long do not make this false; the caller has to look at tooLong as well.
    return read;
}

}  // namespace cli
