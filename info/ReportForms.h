// The two forms of d88info's report, each written part by part as the one
// walk over a file (Report.cpp) hands it the parts: the file's head, each
// image with its track listings, and the foot. Both forms can be written
// from one walk, so that the file is examined once for both.
#ifndef D88EXTRACT_INFO_REPORTFORMS_H
#define D88EXTRACT_INFO_REPORTFORMS_H

#include "Examine.h"
#include "Fingerprint.h"
#include "Sums.h"

#include <cstdint>
#include <cstdio>

namespace info {

struct FileHead {
    const char* path;
    int64_t fileSize;
    int images;        // 0 for a file that is not a D88 file
    bool notD88File;
    const Sums* sums;  // null without sums
};

struct FileFoot {
    const FileVerdict& verdict;
    int status;
    // Null without sums.
    const FingerprintResult* fingerprint;
    const uint8_t (&digest)[digest::sha256Size];
};

class ReportForm {
public:
    virtual void head(const FileHead& head) = 0;
    // sums is null without sums; tracks, whether the image's track
    // listings follow, each non-empty one given to track().
    virtual void image(const ImageReport& image, int stoppedAt, const Sums* sums, bool tracks) = 0;
    virtual void track(int track, const TrackListing& listing) = 0;
    virtual void imageEnd(bool tracks) = 0;
    virtual void foot(const FileFoot& foot) = 0;

protected:
    ~ReportForm() = default;
};

// For people: a line a fact, the files of a table one to a line.
class TextForm final : public ReportForm {
public:
    explicit TextForm(std::FILE* out) : out_(out) {}
    void head(const FileHead& head) override;
    void image(const ImageReport& image, int stoppedAt, const Sums* sums, bool tracks) override;
    void track(int track, const TrackListing& listing) override;
    void imageEnd(bool) override {}
    void foot(const FileFoot& foot) override;

private:
    std::FILE* out_;
};

// For scripts: one JSON object for the file, written without its line end.
class JsonForm final : public ReportForm {
public:
    explicit JsonForm(std::FILE* out) : out_(out) {}
    void head(const FileHead& head) override;
    void image(const ImageReport& image, int stoppedAt, const Sums* sums, bool tracks) override;
    void track(int track, const TrackListing& listing) override;
    void imageEnd(bool tracks) override;
    void foot(const FileFoot& foot) override;

private:
    std::FILE* out_;
    bool firstTrack_ = true;
};

// Puts value (0 or more) in decimal at p, right-aligned in width places
// (more where it needs them), as printf's %*d writes it; returns the end.
// For the lines a report writes once a track, built in a buffer and
// written at once.
inline char* putNumber(char* p, int value, int width)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int k = count; k < width; ++k)
        *p++ = ' ';
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// Puts text at p without its end; returns the end.
inline char* putText(char* p, const char* text)
{
    while (*text != '\0')
        *p++ = *text++;
    return p;
}

}  // namespace info

#endif
