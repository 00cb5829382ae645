/*
 * Reads the patched image back and compares it with the plan, stopping at the first difference.
 * The number of images is compared first, then each expected disk's table and files, and last the
 * image whose table could not be read. Files are extracted afresh from the output, so the check
 * needs the plan's writes already made and the bytes they point to still alive.
 */
#include "Check.h"

#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"

namespace repack {

namespace {

using namespace titledisk;

Mismatch mismatch(Mismatch::Kind kind, int image, const std::string& file = "")
{
    Mismatch found;
    found.kind = kind;
    found.image = image;
    found.file = file;
    return found;
}

// A written file must come out as its write's bytes, a moved one (whose
// old run may now hold others) by its digest; another one as it was.
Mismatch checkFile(int image, const std::string& name, const Plan& plan, const ExpectedFile& file,
                   const ExtractedView& got)
{
    // No write was planned for this file, so its digest in the plan is the only reference.
    if (file.write < 0)
        return digestOf(got) == file.digest ? Mismatch() : mismatch(Mismatch::otherBytes, image, name);
    const WriteBytes& wanted = plan.writes[static_cast<size_t>(file.write)].bytes;
    const bool wantedFile = !file.noFile;
    // A move carries no data pointer, only a size, so it is compared by the digest taken before
    // anything was written. An intended empty file and no file at all are told apart by whether
    // the view has bytes.
    const bool same = wanted.move          ? digestOf(got) == file.digest
                      : wantedFile ? got.holds(wanted.data, wanted.size)
                                   : got.bytes == nullptr;
    if (same)
        return Mismatch();
    // Equal sizes leave only the content to differ; any other case is reported with both sizes and
    // whether each side has a file.
    if (got.bytes != nullptr && wantedFile && got.size == wanted.size)
        return mismatch(Mismatch::otherBytes, image, name);
    Mismatch found = mismatch(Mismatch::otherSize, image, name);
    found.gotFile = got.bytes != nullptr;
    found.got = static_cast<int64_t>(got.size);
    found.wantedFile = wantedFile;
    found.wanted = wantedFile ? static_cast<int64_t>(wanted.size) : 0;
    return found;
}

Mismatch checkDisk(D88File& out, const Plan& plan, const ExpectedDisk& disk)
{
    DiskView view;
    viewDisk(out, disk.image, view);
    if (!view.readable() || view.found.kind.number != disk.kind.number)
        return mismatch(Mismatch::tableUnread, disk.image);
    // Counts the expected entries ahead of the table's own: 1 on a system disk, where PROG comes
    // first, otherwise 0.
    size_t next = 0;
    if (view.system()) {
        const Mismatch found = checkFile(disk.image, soundDriverName, plan, disk.files.at(next++),
                                         extractInPlace(out, soundDriverRun()));
        if (found)
            return found;
    }
    // PROG is in no table, so a system disk listing 3 files must have 4 expected entries. Equal
    // counts also keep the indexing in the loop below within bounds.
    if (static_cast<size_t>(view.fileCount) + next != disk.files.size()) {
        Mismatch found = mismatch(Mismatch::fileCount, disk.image);
        found.got = view.fileCount;
        found.wanted = static_cast<int64_t>(disk.files.size() - next);
        return found;
    }
    for (int j = 0; j < view.fileCount; ++j) {
        const ExpectedFile& file = disk.files[next + static_cast<size_t>(j)];
        // Names are compared before contents, so a shifted table is reported as such and not as
        // wrong bytes.
        if (file.name != view.files[j].name) {
            Mismatch found = mismatch(Mismatch::otherName, disk.image, file.name);
            found.listed = view.files[j].name;
            return found;
        }
        const Mismatch found =
            checkFile(disk.image, file.name, plan, file, extractInPlace(out, fileRun(view.files[j])));
        if (found)
            return found;
    }
    return Mismatch();
}

}  // namespace

Mismatch checkRepack(D88File& out, const Plan& plan)
{
    // The plan addresses disks by image index, which means little if the number of images differs;
    // -1 marks a mismatch of no single image.
    if (out.imageCount() != plan.imageCount) {
        Mismatch found = mismatch(Mismatch::imageCount, -1);
        found.got = out.imageCount();
        found.wanted = plan.imageCount;
        return found;
    }
    for (const ExpectedDisk& disk : plan.expected) {
        const Mismatch found = checkDisk(out, plan, disk);
        if (found)
            return found;
    }
    // A negative index means there is no such image. One that did not read before must still not
    // read, since a table that now does shows its bytes were altered.
    if (plan.unreadableImage >= 0) {
        DiskView view;
        viewDisk(out, plan.unreadableImage, view);
        if (view.readable())
            return mismatch(Mismatch::unreadTableReads, plan.unreadableImage);
    }
    return Mismatch();
}

}  // namespace repack
