// What d88repack prints about a repack: the plan and the summary on
// standard output, what stops it on standard error.
#include "D88File.h"
#include "Wording.h"

namespace repack {

namespace {

// Only 1 takes the singular: 0 gives "0 files", 1 gives "1 file".
std::string count(size_t number, const char* one, const char* many)
{
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string describe(Contents contents, const std::string& d88File)
{
    // No default label, so a compiler can warn when a new enumerator has no text; the return after
    // the switch serves values outside the list.
    switch (contents) {
    case Contents::titleDisks: return "";
    case Contents::noImage: return d88File + " holds no D88 image";
    case Contents::notD88File: return d88File + " is not a D88 file";
    case Contents::noTitleDisk: return d88File + " holds no disk of this title";
    }
    return "";
}

std::string describe(const Mismatch& mismatch)
{
    const std::string image = "image " + std::to_string(mismatch.image);
    const std::string file = image + ", " + mismatch.file;
    // Keeps a file that is not written apart from an empty one: the first reads "no file", the
    // second is worded by byteCount(0).
    const auto size = [](bool present, int64_t bytes) { return present ? byteCount(bytes) : std::string("no file"); };
    switch (mismatch.kind) {
    case Mismatch::none: break;
    case Mismatch::writeFailed: return "a planned write could not be made";
    case Mismatch::imageCount:
        return "the written file holds " + std::to_string(mismatch.got) + " images, not " +
               std::to_string(mismatch.wanted);
    case Mismatch::tableUnread: return image + ": the file table does not read as before";
    case Mismatch::fileCount:
        return image + ": the file table lists " + std::to_string(mismatch.got) + " files, not " +
               std::to_string(mismatch.wanted);
    // Here file is the name that was intended and listed the one found in the table.
    case Mismatch::otherName: return image + ": lists " + mismatch.listed + " where " + mismatch.file + " was intended";
    case Mismatch::otherBytes: return file + ": its bytes differ from those intended";
    case Mismatch::otherSize:
        return file + ": takes out " + size(mismatch.gotFile, mismatch.got) + ", not the " +
               size(mismatch.wantedFile, mismatch.wanted) + " intended";
    case Mismatch::unreadTableReads: return image + ": a file table that did not read now does";
    }
    return "";
}

std::string summaryText(const Outcome& outcome, const Names& names)
{
    // An internal error still gets the summary, since the changes it lists tell what was intended;
    // problemLines adds the error itself. For other statuses the empty string leaves nothing to
    // print.
    if (outcome.status != Status::written && outcome.status != Status::internalError)
        return "";
    std::string text;
    for (const DiskChange& change : outcome.changes)
        text += describe(change) + "\n";
    // An empty change list still gets a line of its own, so the summary says why no disk is named.
    if (outcome.changes.empty())
        text += "no file differs from " + names.in + ": the output is a copy of it\n";
    const size_t passed = outcome.passedOver.size();
    // Beyond the 64 images that are read, a disk is neither held nor not.
    const std::string images = std::to_string(D88File::maxImages) + " images";
    if (passed > 0 && outcome.imagesBeyondRead)
        text += "passed over " + count(passed, "file of a disk", "files of disks") + " that " + names.in +
                " does not hold among its first " + images + ", beyond the " + images + " that are read: " +
                nameRuns(outcome.passedOver) + "\n";
    else if (passed > 0)
        text += "passed over " + count(passed, "file of a disk", "files of disks") + " that " + names.in +
                " does not hold: " + nameRuns(outcome.passedOver) + "\n";
    // filesRead counts the passed-over files too, so they are taken off: 10 read with 3 passed
    // over gives "7 files of" the folder "read, 3 passed over". The subtraction is unsigned, so
    // filesRead must never be less than passed.
    text += count(outcome.filesRead - passed, "file", "files") + " of " + names.folder + " read";
    if (passed > 0)
        text += ", " + std::to_string(passed) + " passed over";
    if (!names.ignored.empty())
        text += ", " + ignoredNames(names.ignored);
    return text + "\n";
}

// The lines carry neither prefix nor line end, which errorText adds. Their order is fixed: what is
// wrong with the D88 file as a whole, then the refusals, then an internal error. More than one
// kind can appear, as each is tested by itself.
std::vector<std::string> problemLines(const Outcome& outcome, const Names& names)
{
    std::vector<std::string> lines;
    if (outcome.contents != Contents::titleDisks)
        lines.push_back(describe(outcome.contents, names.in));
    for (const std::string& line : refusalLines(outcome.refusals))
        lines.push_back(line);
    if (outcome.status == Status::internalError)
        lines.push_back("internal error: the written file does not read back as intended: " + describe(outcome.internalError));
    return lines;
}

std::string errorText(const Outcome& outcome, const Names& names)
{
    std::string text;
    for (const std::string& line : problemLines(outcome, names))
        text += repackPrefix + line + "\n";
    // Said for a refusal only, after all its reasons. An internal error does not get this line,
    // because its text speaks of a file that was written.
    if (outcome.status == Status::refused)
        text += std::string(repackPrefix) + "nothing written\n";
    return text;
}

}  // namespace repack
