// The one walk over a file behind every form of d88info's report: each
// image is examined, its sums made and its tracks listed once, and handed to
// each form asked for (ReportForms.h).
#include "Report.h"

#include "D88File.h"
#include "Digits.h"
#include "ExitStatus.h"
#include "NotD88.h"
#include "ReportForms.h"
#include "Sums.h"

#include <cstdio>
#include <initializer_list>

namespace info {

namespace {

TrackListing listing;
// What d88extract would write of the file being reported on.
TitleFiles fileFiles;
uint8_t fingerprintDigest[digest::sha256Size];

// The forms asked for, text first.
struct Forms {
    ReportForm* each[2];
    int count;
};

// Each image in each form, with its sums and tracks when asked for; what
// d88extract would write of it goes to the fingerprint's files.
class ImageWriter final : public ImageVisitor {
public:
    ImageWriter(D88File& disk, const ReportOptions& options, const SetPlace& place, const Forms& forms,
                int64_t fileSize)
        : disk_(disk), options_(options), place_(place), forms_(forms), fileSize_(fileSize)
    {
    }

    void visit(const ImageReport& image, int stoppedAt) override
    {
        Sums sums{};
        if (options_.sums) {
            sums = sumsOf(disk_, image.offset, imageEnd(image, fileSize_));
            fileFiles.add(0, image, stoppedAt);
            if (place_.setFiles != nullptr)
                place_.setFiles->add(place_.file, image, stoppedAt);
        }
        const Sums* shown = options_.sums ? &sums : nullptr;
        for (int f = 0; f < forms_.count; ++f)
            forms_.each[f]->image(image, stoppedAt, shown, options_.tracks);
        if (options_.tracks)
            for (int t = 0; t < D88File::trackCount; ++t)
                if (listTrack(disk_, t, listing))
                    for (int f = 0; f < forms_.count; ++f)
                        forms_.each[f]->track(t, listing);
        for (int f = 0; f < forms_.count; ++f)
            forms_.each[f]->imageEnd(options_.tracks);
    }

private:
    D88File& disk_;
    const ReportOptions& options_;
    const SetPlace& place_;
    const Forms& forms_;
    int64_t fileSize_;
};

// The file's own files are read again from it, open.
class OpenDisk final : public DiskOpener {
public:
    explicit OpenDisk(D88File& disk) : disk_(disk) {}
    D88File* open(int) override { return &disk_; }

private:
    D88File& disk_;
};

}  // namespace

int reportFile(D88File& disk, const char* path, const ReportOptions& options, const ReportStreams& streams,
               const SetPlace& place, FileVerdict& verdict)
{
    TextForm text(streams.text);
    JsonForm json(streams.json);
    Forms forms{{}, 0};
    if (streams.text != nullptr)
        forms.each[forms.count++] = &text;
    if (streams.json != nullptr)
        forms.each[forms.count++] = &json;

    const int64_t fileSize = disk.fileSize();
    const bool notD88 = titledisk::notAD88File(disk);
    const uint32_t firstDiskSize = static_cast<uint32_t>(disk.diskSize());
    Sums sums{};
    if (options.sums)
        sums = sumsOf(disk, 0, fileSize);
    const FileHead head{path, fileSize, notD88 ? 0 : disk.imageCount(), notD88, options.sums ? &sums : nullptr};
    for (int f = 0; f < forms.count; ++f)
        forms.each[f]->head(head);

    fileFiles.clear();
    ImageWriter writer(disk, options, place, forms, fileSize);
    verdict = examineFile(disk, writer);

    // No image at all is no D88 file: an error, though the document is
    // still written, so that a script (or the page) can tell why.
    const int status = verdict.imageCount == 0      ? cli::failure
                       : verdict.damagedImages == 0 ? cli::success
                                                    : cli::damaged;
    FingerprintResult fingerprint = FingerprintResult::noFiles;
    if (options.sums) {
        OpenDisk opener(disk);
        fingerprint = fileFiles.fingerprint(opener, fingerprintDigest);
    }
    const FileFoot foot{verdict, status, options.sums ? &fingerprint : nullptr, fingerprintDigest};
    for (int f = 0; f < forms.count; ++f)
        forms.each[f]->foot(foot);
    for (std::FILE* out : {streams.text, streams.json})
        if (out != nullptr)
            std::fflush(out);
    if (notD88)
        std::fprintf(stderr, "d88info: %s is not a D88 file (its first image header gives a disk size of %s bytes, "
                             "and no track of it lies inside the file)\n", path, titledisk::grouped(firstDiskSize).text);
    else if (verdict.imageCount == 0)
        std::fprintf(stderr, "d88info: %s holds no D88 disk image (%s bytes, less than one image header of %d)\n",
                     path, titledisk::grouped(fileSize).text, D88File::headerSize);
    return status;
}

int writeReport(D88File& disk, const char* path, const ReportOptions& options, const ReportStreams& streams)
{
    static FileVerdict verdict;
    const int status = reportFile(disk, path, options, streams, {0, nullptr}, verdict);
    if (streams.json != nullptr)
        std::fputc('\n', streams.json);
    return status;
}

}  // namespace info
