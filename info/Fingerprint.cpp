/*
 * Collects where each extracted title file comes from, then reads those files again and hashes
 * them in name order. Call clear before a new set, add for each examined image in the order of
 * extraction, and fingerprint at the end. Places are kept rather than contents, so the D88 files
 * must still be available then. The two printing functions use the digest only when the result is
 * made.
 */
#include "Fingerprint.h"

#include <cstdio>
#include <cstring>

namespace info {

namespace {

uint8_t fileBuffer[titledisk::extractionBufferSize];

}  // namespace

void TitleFiles::clear()
{
    // The other fields are read only where present is true, so they can stay as they are.
    for (Source& source : sources_)
        source.present = false;
}

void TitleFiles::put(const char* name, int file, int image, const titledisk::FileRun& run)
{
    titledisk::TitleFileName parsed;
    if (!titledisk::TitleFileName::parse(name, std::strlen(name), parsed))
        return;
    // Slots follow name order: B03 gets maxFiles + 3, and PROG the last one. A second file of the
    // same name lands in the same slot and replaces the first.
    const int slot = parsed.isSoundDriver() ? slotCount - 1 : parsed.disk().number * titledisk::maxFiles + parsed.index();
    sources_[slot] = {true, file, image, run};
}

void TitleFiles::add(int file, const ImageReport& image, int stoppedAt)
{
    const TitleDiskReport& title = image.title;
    // The image at which extraction stops arrives with stoppedAt still -1, so its table has to be
    // tested as well.
    if (stoppedAt >= 0 || title.table != titledisk::TableRead::complete)
        return;
    // In the order d88extract writes them: PROG, then the table's files.
    if (title.hasSoundDriver && title.soundDriver.health.fileMade)
        put(title.soundDriver.entry.name, file, image.index, titledisk::soundDriverRun());
    // A file that is not made leaves an earlier source of its name in place; an incomplete one
    // replaces it.
    for (int i = 0; i < title.fileCount; ++i)
        if (title.files[i].health.fileMade)
            put(title.files[i].entry.name, file, image.index, titledisk::fileRun(title.files[i].entry));
}

FingerprintResult TitleFiles::fingerprint(DiskOpener& opener, uint8_t (&digest)[digest::sha256Size])
{
    digest::Hash hash(digest::Algorithm::sha256);
    bool any = false;
    for (int slot = 0; slot < slotCount; ++slot) {
        const Source& source = sources_[slot];
        if (!source.present)
            continue;
        // Neighbouring slots may come from different files or images, so both are chosen anew each
        // time. One failure gives up the whole fingerprint, as a hash of part of the files would
        // pass for that of a different set.
        D88File* disk = opener.open(source.file);
        if (disk == nullptr || !disk->selectImage(source.image))
            return FingerprintResult::notReadAgain;
        // Read as d88extract reads it: zeros where the disk delivers nothing.
        const titledisk::FileRead read = titledisk::readFile(*disk, source.run, fileBuffer);
        if (read.end < 0)
            return FingerprintResult::notReadAgain;
        // Turns the slot back into its name, the reverse of the sum in put.
        const titledisk::TitleFileName name =
            slot == slotCount - 1 ? titledisk::TitleFileName::soundDriver()
                                  : titledisk::TitleFileName::tableFile(static_cast<char>('A' + slot / titledisk::maxFiles),
                                                                         slot % titledisk::maxFiles);
        char heading[32];
        const int length = read.end - source.run.offset;
        // The length marks where a file's bytes end, so the same bytes split differently between
        // files hash differently. An empty file still adds its heading, such as A00 and 0 on two
        // lines.
        const int headingLength = std::snprintf(heading, sizeof heading, "%s\n%d\n", name.name(), length);
        hash.add(reinterpret_cast<const uint8_t*>(heading), static_cast<size_t>(headingLength));
        hash.add(fileBuffer + source.run.offset, static_cast<size_t>(length));
        any = true;
    }
    // With no files this still fills digest, with the hash of no input, so callers must go by the
    // result. The early returns above leave digest untouched.
    hash.finish(digest);
    return any ? FingerprintResult::made : FingerprintResult::noFiles;
}

void textFingerprint(std::FILE* out, FingerprintResult result, const uint8_t (&digest)[digest::sha256Size],
                     const char* indent)
{
    std::fprintf(out, "%stitle fingerprint  ", indent);
    switch (result) {
    case FingerprintResult::made:
        std::fprintf(out, "%s\n", digest::hex(digest, sizeof digest).text);
        break;
    case FingerprintResult::noFiles:
        std::fputs("none: d88extract writes no file of the title\n", out);
        break;
    case FingerprintResult::notReadAgain:
        std::fputs("none: a D88 file could not be read again\n", out);
        break;
    }
}

// Both reasons for having no fingerprint become null here; the text form tells them apart.
void jsonFingerprint(std::FILE* out, FingerprintResult result, const uint8_t (&digest)[digest::sha256Size])
{
    if (result == FingerprintResult::made)
        std::fprintf(out, "\"fingerprint\": \"%s\"", digest::hex(digest, sizeof digest).text);
    else
        std::fputs("\"fingerprint\": null", out);
}

}  // namespace info
