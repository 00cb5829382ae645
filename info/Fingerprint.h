// The title fingerprint: the SHA-256 of the title's files as d88extract
// writes them into one folder from the D88 files given, in turn (a later
// file of a name replaces the earlier one, as in the folder). For each file,
// in byte order of names: its name, a line feed, its length in decimal
// digits, a line feed and its bytes, as this prints them for FILES/:
//   cd FILES && for f in $(ls | LC_ALL=C sort); do
//     printf '%s\n%s\n' "$f" "$(wc -c < "$f")"; cat "$f"; done | sha256sum
// So two dumps whose files are the same share it, whatever their image
// names, sector order or filler, and in one D88 file or one per disk.
#ifndef D88EXTRACT_INFO_FINGERPRINT_H
#define D88EXTRACT_INFO_FINGERPRINT_H

#include "DiskView.h"
#include "Digests.h"
#include "Examine.h"
#include "TitleFileName.h"

#include <cstdio>

namespace info {

// Gives D88 file number file of the set, open, or null when it cannot be
// opened again.
class DiskOpener {
public:
    virtual D88File* open(int file) = 0;

protected:
    ~DiskOpener() = default;
};

enum class FingerprintResult { made, noFiles, notReadAgain };

// Where each file d88extract writes comes from: at most one a name (PROG,
// A00..E83), however many D88 files the set has.
class TitleFiles {
public:
    void clear();
    // The files d88extract writes of the image, of D88 file number file:
    // none where it stops at or before the image.
    void add(int file, const ImageReport& image, int stoppedAt);
    // The fingerprint of the files, read again through the view; noFiles
    // where d88extract writes none (the set holds no disk of the title).
    FingerprintResult fingerprint(DiskOpener& opener, uint8_t (&digest)[digest::sha256Size]);

private:
    struct Source {
        bool present;
        int file;
        int image;
        titledisk::FileRun run;
    };
    void put(const char* name, int file, int image, const titledisk::FileRun& run);

    // A table file's slot is its disk's letter and index, in the order of
    // their names; PROG's, last ('P' after 'E'), follows them.
    static constexpr int slotCount = titledisk::diskCount * titledisk::maxFiles + 1;
    Source sources_[slotCount];
};

// "title fingerprint  <hex>" after indent, or the line that tells why
// there is none.
void textFingerprint(std::FILE* out, FingerprintResult result, const uint8_t (&digest)[digest::sha256Size],
                     const char* indent);
// "fingerprint": "<hex>", or null.
void jsonFingerprint(std::FILE* out, FingerprintResult result, const uint8_t (&digest)[digest::sha256Size]);

}  // namespace info

#endif
