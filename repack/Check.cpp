#include "Check.h"

#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"

namespace repack {

namespace {

using namespace titledisk;

std::string sizeWords(bool present, size_t size)
{
    return present ? std::to_string(size) + " bytes" : "no file";
}

// A written file must come out as its write's bytes; another one as it was.
std::string checkFile(const std::string& where, const Plan& plan, const ExpectedFile& file, const ExtractedView& got)
{
    if (file.write < 0)
        return digestOf(got) == file.digest ? "" : where + ": its bytes differ from those intended";
    const Bytes* wanted = file.noFile ? nullptr : &plan.writes[static_cast<size_t>(file.write)].bytes;
    if (wanted == nullptr ? got.bytes == nullptr : got.holds(*wanted))
        return "";
    if (got.bytes != nullptr && wanted != nullptr && got.size == wanted->size())
        return where + ": its bytes differ from those intended";
    return where + ": takes out " + sizeWords(got.bytes != nullptr, got.size) + ", not the " +
           sizeWords(wanted != nullptr, wanted != nullptr ? wanted->size() : 0) + " intended";
}

std::string checkDisk(D88File& out, const Plan& plan, const ExpectedDisk& disk)
{
    DiskView view;
    viewDisk(out, disk.image, view);
    const std::string where = "image " + std::to_string(disk.image);
    if (!view.readable() || view.found.kind.number != disk.kind.number)
        return where + ": the file table does not read as before";
    size_t next = 0;
    if (view.system()) {
        const std::string problem =
            checkFile(where + ", PROG", plan, disk.files.at(next++), extractInPlace(out, soundDriverRun()));
        if (!problem.empty())
            return problem;
    }
    if (static_cast<size_t>(view.fileCount) + next != disk.files.size())
        return where + ": the file table lists " + std::to_string(view.fileCount) + " files, not " +
               std::to_string(disk.files.size() - next);
    for (int j = 0; j < view.fileCount; ++j) {
        const ExpectedFile& file = disk.files[next + static_cast<size_t>(j)];
        if (file.name != view.files[j].name)
            return where + ": lists " + view.files[j].name + " where " + file.name + " was intended";
        const std::string problem =
            checkFile(where + ", " + file.name, plan, file, extractInPlace(out, fileRun(view.files[j])));
        if (!problem.empty())
            return problem;
    }
    return "";
}

}  // namespace

std::string checkRepack(D88File& out, const Plan& plan)
{
    if (out.imageCount() != plan.imageCount)
        return "the written file holds " + std::to_string(out.imageCount()) + " images, not " +
               std::to_string(plan.imageCount);
    for (const ExpectedDisk& disk : plan.expected) {
        const std::string problem = checkDisk(out, plan, disk);
        if (!problem.empty())
            return problem;
    }
    if (plan.unreadableImage >= 0) {
        DiskView view;
        viewDisk(out, plan.unreadableImage, view);
        if (view.readable())
            return "image " + std::to_string(plan.unreadableImage) + ": a file table that did not read now does";
    }
    return "";
}

}  // namespace repack
