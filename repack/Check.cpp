#include "Check.h"

#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"

namespace repack {

namespace {

using namespace titledisk;

std::string compareFile(const std::string& where, const Extracted& got, const std::optional<Bytes>& wanted)
{
    if (got.bytes == wanted)
        return "";
    if (got.bytes && wanted && got.bytes->size() == wanted->size())
        return where + ": its bytes differ from those intended";
    return where + ": takes out " + (got.bytes ? std::to_string(got.bytes->size()) + " bytes" : "no file") +
           ", not the " + (wanted ? std::to_string(wanted->size()) + " bytes" : "no file") + " intended";
}

std::string checkDisk(D88File& out, const ExpectedDisk& disk)
{
    DiskView view;
    viewDisk(out, disk.image, view);
    const std::string where = "image " + std::to_string(disk.image);
    if (!view.readable() || view.found.kind.number != disk.kindNumber)
        return where + ": the file table does not read as before";
    size_t next = 0;
    if (view.system()) {
        const std::string problem =
            compareFile(where + ", PROG", extract(out, soundDriverRun()), disk.files.at(next++).bytes);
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
        const std::string problem = compareFile(where + ", " + file.name, extract(out, fileRun(view.files[j])), file.bytes);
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
        const std::string problem = checkDisk(out, disk);
        if (!problem.empty())
            return problem;
    }
    return "";
}

}  // namespace repack
