/*
 * Examines each chosen D88 file and gathers the findings into the one document the page shows.
 * pageReport passes info::examineFile a visitor that words the images as they are visited, then
 * words the verdict it returns and adds totals, exit status explanations and download names.
 * offersFiles runs the same examination with a visitor that does nothing. Both use notTitleDisks,
 * so that they agree on which files hold no disk of the title.
 */
#include "PageReport.h"

#include "D88File.h"
#include "ImageWords.h"
#include "PageWords.h"

#include <string>
#include <utility>

namespace web {

namespace {

// Each image's words, with what d88extract loses of the images it reaches.
class ImagesWorded final : public info::ImageVisitor {
public:
    explicit ImagesWorded(std::string of) : of_(std::move(of)) {}

    void visit(const info::ImageReport& image, int stoppedAt) override
    {
        images.push_back(imageWords(image, stoppedAt, of_));
        // Stays true once an image has set it, whatever later images report.
        loses = loses || losesFiles(image, stoppedAt);
    }

    // An array from the start, so that a file without images reports [] and not null.
    nlohmann::json images = nlohmann::json::array();
    bool loses = false;  // of some image d88extract reaches

private:
    const std::string of_;
};

// The end of a status line: ", 2 with ..." or ", every file complete."
std::string damageWords(int damagedImages)
{
    // For 2 the line ends in ", 2 with unreadable tables, ..."; only 0 gives the wording for
    // complete files.
    return damagedImages != 0 ? ", " + std::to_string(damagedImages) +
                                    " with unreadable tables, incomplete files or tables that list no files."
                              : ", every file complete.";
}

// d88extract reaches the end of the file and no table lists a file.
bool notTitleDisks(const info::FileVerdict& verdict)
{
    // The second test matters because images after the stop were not read: after a stop, the lack
    // of listed files proves nothing about the rest.
    return verdict.holdsNoTitleDisk() && verdict.stoppedAt < 0;
}

// The status line of one chosen file; under its name, without it.
std::string fileLine(const std::string& name, int64_t fileSize, const info::FileVerdict& verdict, bool named)
{
    // These two cases come first, since counts and damage mean nothing without an image. They name
    // the file even when named is false.
    if (verdict.notD88File)
        return name + " is not a D88 file.";
    if (verdict.imageCount == 0)
        return "No disk image found in " + name + ": it is empty or not a D88 file.";
    // For a.d88 with 1000 bytes, one image and no damage, the named line is "a.d88: 1000 bytes, 1
    // image, every file complete."; unnamed, it starts at "1000 bytes".
    const std::string size = (named ? name + ": " : "") + countOf(fileSize, "byte") + ", " +
                             countOf(verdict.imageCount, "image");
    if (notTitleDisks(verdict))
        return size + ": not a disk of this title, so none of its files is offered.";
    return size + damageWords(verdict.damagedImages);
}

// What d88extract's exit status 1 means for this file: files it names on
// standard error (not read in full, or not written), the file table it
// stopped at, or that no table lists a file.
std::string extractStatusWords(int status, const info::FileVerdict& verdict, bool losesFiles)
{
    if (status == 0)
        return "";
    const std::string files = "a file could not be read in full, or could not be written; its messages above name "
                              "each one";
    const std::string none = "no file table lists a file, so the file holds no disk of this title";
    // Empty when every table was read and some file is listed, which leaves only the files
    // themselves as the reason for the status.
    const std::string stopped = notTitleDisks(verdict)     ? none
                                : verdict.stoppedAt < 0    ? ""
                                                           : "the file table of image " +
                                                             std::to_string(verdict.stoppedAt) +
                                                             " could not be read, and d88extract stopped there";
    // The files are named beside another reason only when losesFiles is true. With a stop at image
    // 2 and losesFiles true, the text gives the files first, then "; and the file table of image 2
    // could not be read, ...".
    const std::string reasons = stopped.empty() ? files : losesFiles ? files + "; and " + stopped : stopped;
    return "d88extract ended with exit status " + std::to_string(status) + ": " + reasons + ".";
}

// Told of nothing: for the verdict alone.
class NoVisit final : public info::ImageVisitor {
public:
    void visit(const info::ImageReport&, int) override {}
};

}  // namespace

bool offersFiles(const ChosenFile& file)
{
    D88File disk;
    file.open(disk);
    NoVisit none;
    const info::FileVerdict verdict = info::examineFile(disk, none);
    // A file d88extract stopped in is still offered, because notTitleDisks is false for any stop.
    return verdict.imageCount > 0 && !notTitleDisks(verdict);
}

nlohmann::json pageReport(const ChosenFiles& chosen, const std::vector<int>& extractStatuses, int writtenFiles)
{
    std::vector<std::string> names;
    for (const ChosenFile& file : chosen.all())
        names.push_back(file.name);
    const std::vector<std::string> outNames = downloadNames(names, "-repacked.d88");
    const std::vector<std::string> patchedNames = downloadNames(names, "-patched.d88");
    const bool one = names.size() == 1;

    nlohmann::json files = nlohmann::json::array();
    int images = 0;
    int damagedImages = 0;
    bool anyTitleDisk = false;
    std::string firstLine;
    for (size_t i = 0; i < names.size(); ++i) {
        D88File disk;
        chosen.all()[i].open(disk);
        // The words name the chosen file only when there are several; with one, the empty text
        // leaves them without it.
        ImagesWorded worded(one ? "" : " of " + names[i]);
        const info::FileVerdict verdict = info::examineFile(disk, worded);
        images += verdict.imageCount;
        damagedImages += verdict.damagedImages;
        // Narrower than "titleDisks" below: a file where d88extract stopped has titleDisks true
        // even with a heldCount of 0, but does not make the ZIP available.
        anyTitleDisk = anyTitleDisk || verdict.heldCount > 0;
        // Kept for the overall status, which repeats this line when just one file is chosen.
        if (i == 0)
            firstLine = fileLine(names[i], disk.fileSize(), verdict, true);
        // A file with no status in the list counts as 0, so that no explanation is shown for it.
        const int status = i < extractStatuses.size() ? extractStatuses[i] : 0;
        files.push_back({
            {"name", names[i]}, {"outName", outNames[i]}, {"patchedName", patchedNames[i]},
            {"imageCount", verdict.imageCount}, {"meta", fileLine(names[i], disk.fileSize(), verdict, false)},
            {"titleDisks", !notTitleDisks(verdict)},
            {"stop", verdict.stoppedAt < 0 ? "" : "d88extract stops at image " + std::to_string(verdict.stoppedAt) +
                     ": its file table cannot be read. The files of the images before it are in the ZIP; later "
                     "images are not extracted."},
            {"extractStatus", extractStatusWords(status, verdict, worded.loses)},
            {"images", std::move(worded.images)},
        });
    }

    // The test of one also guards names[0]: with no chosen file it is false and the plain name is
    // used.
    const std::string zipName = one ? baseName(names[0]) + "-FILES.zip" : "FILES.zip";
    std::string status;
    if (images == 0)
        status = one ? firstLine + " Choose another file."
                     : "No disk image found in any of the " + std::to_string(names.size()) +
                       " chosen files: they are empty or not D88 files. Choose others.";
    else
        status = one ? firstLine : countOf(static_cast<int64_t>(names.size()), "D88 file") + ", " +
                                   countOf(images, "image") + damageWords(damagedImages);
    // The lack of a title disk is told before the lack of written files, as it explains it. Three
    // files written from disk.d88 give "3 files, as d88extract writes them, in disk-FILES.zip".
    const std::string zipNote =
        !anyTitleDisk ? std::string(one ? "This D88 file holds no disk" : "None of these D88 files holds a disk") +
                            " of this title: there are no files of it to download."
        : writtenFiles == 0 ? std::string("d88extract writes no files from ") + (one ? "this D88 file." : "these D88 files.")
                          : countOf(writtenFiles, "file") + ", as d88extract writes " + (writtenFiles == 1 ? "it" : "them") +
                                ", in " + zipName;
    // canZip needs both a listed file and a written one, so it is true just when zipNote names the
    // ZIP.
    return {{"status", status}, {"noImage", images == 0}, {"zipName", zipName}, {"zipNote", zipNote},
            {"canZip", anyTitleDisk && writtenFiles > 0}, {"files", std::move(files)}};
}

}  // namespace web
