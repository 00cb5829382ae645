/*
 * Turns the report on one disk image into the JSON the page shows: a heading, a one-line summary,
 * paragraphs and one row per file. imageWords builds the object, and returns early with no rows
 * when the file table is unreadable or lists no files; summaryLine tests the same two cases in the
 * same order, so both tell one story. A stoppedAt of 0 or more means that an earlier image ended
 * the extraction, which changes the wording throughout.
 */
#include "ImageWords.h"

#include "PageWords.h"
#include "Wording.h"

#include <cctype>
#include <vector>

namespace web {

namespace {

using info::CheckedFile;
using info::ImageReport;
using info::TitleDiskReport;
using info::Verdict;

// PROG first, as d88extract writes a disk's files.
std::vector<const CheckedFile*> filesOf(const TitleDiskReport& title)
{
    // The pointers lead into title, so the list must not outlive it.
    std::vector<const CheckedFile*> files;
    if (title.hasSoundDriver)
        files.push_back(&title.soundDriver);
    for (int i = 0; i < title.fileCount; ++i)
        files.push_back(&title.files[i]);
    return files;
}

int countWith(const TitleDiskReport& title, Verdict verdict)
{
    int count = 0;
    // Goes through filesOf, so a damaged PROG counts like any other file.
    for (const CheckedFile* file : filesOf(title))
        count += file->health.verdict == verdict ? 1 : 0;
    return count;
}

std::string verdictWords(const CheckedFile& file)
{
    // With 256 bytes missing of a length of 1024 the text begins "short: 256 of". Unreadable
    // leaves the switch for the return below it, so every path returns a text.
    switch (file.health.verdict) {
    case Verdict::complete:
        // Only a file of length 0 is complete with no file made for it.
        return file.health.fileMade ? "complete" : "complete (no file)";
    case Verdict::incomplete:
        return "short: " + std::to_string(file.health.missing) + " of " + countOf(file.entry.length, "byte") +
               " not on the disk";
    case Verdict::unreadable:
        break;
    }
    return "unreadable: no file written";
}

// The folded section's line: kind, letter, files, and what is damaged.
std::string summaryLine(const ImageReport& image, int stoppedAt)
{
    const TitleDiskReport& title = image.title;
    const std::string notExtracted = stoppedAt < 0 ? "" : ", not extracted";
    // Tested before the empty table. "stops here" is said only while no earlier image has stopped
    // the run; after that, "not extracted" takes its place.
    if (image.stopsExtraction())
        return std::string("file table unreadable") + (stoppedAt < 0 ? ", d88extract stops here" : "") + notExtracted;
    if (title.listsNoFiles())
        return "not a disk of this title, or a blank one" + notExtracted;
    const std::string kind = repack::kindName(title.kind);
    // fileCount leaves PROG out: "PROG and" ahead of a count of 5 stands for six rows.
    const std::string listed = (title.hasSoundDriver ? "PROG and " : "") + countOf(title.fileCount, "file");
    std::vector<std::string> damage;
    // A count of 0 adds nothing, so an empty list means that every file is complete. Two short
    // files and one unreadable give "2 short" and "1 unreadable", joined into one phrase.
    if (const int incomplete = countWith(title, Verdict::incomplete))
        damage.push_back(std::to_string(incomplete) + " short");
    if (const int unreadable = countWith(title, Verdict::unreadable))
        damage.push_back(std::to_string(unreadable) + " unreadable");
    return kind + ", " + listed + ", " + (damage.empty() ? "every file complete" : joinedNames(damage)) + notExtracted;
}

std::string sizeCheckWords(info::SizeCheck check)
{
    switch (check) {
    case info::SizeCheck::nextImage: return "the next image starts there";
    case info::SizeCheck::repeats: return "0, so the next image slot is this image again";
    case info::SizeCheck::endOfFile: return "ends at the end of the file";
    case info::SizeCheck::pastEndOfFile: return "ends past the end of the file";
    case info::SizeCheck::beforeEndOfFile: return "bytes follow it, too few for another image";
    case info::SizeCheck::beyondRead: return "more images follow it, beyond the 64 that are read";
    case info::SizeCheck::invalid: return "invalid (2 GiB or more): no track can be read";
    }
    return "";
}

// Offset, media, write-protect and what the disk-size field says.
std::string headerLine(const ImageReport& image)
{
    // Null for a media type without a name, hence the test before a string is made of it; the byte
    // is then shown in hex.
    const char* media = info::mediaTypeName(image.mediaType);
    return "Offset " + std::to_string(image.offset) + ", media " +
           (media != nullptr ? std::string(media) : "unknown (0x" + hexByte(image.mediaType) + ")") +
           ", write-protect " + (image.writeProtect != 0 ? "on" : "off") + ", disk size " +
           std::to_string(image.diskSize) + ": " + sizeCheckWords(image.sizeCheck) +
           (image.sizeDifference != 0 ? " (" + countOf(image.sizeDifference, "byte") + ")" : "");
}

nlohmann::json paragraph(const char* kind, const std::string& text)
{
    // A brace list whose items are all pairs starting with a string becomes a JSON object, any
    // other an array.
    return {{"kind", kind}, {"text", text}};
}

nlohmann::json row(const ImageReport& image, const CheckedFile& file, const std::string& of)
{
    const titledisk::FileEntry& entry = file.entry;
    const std::string track = std::to_string(entry.track);
    // Stays null, so that the row offers no download, unless bytes were written: a complete file
    // of length 0 has none, while a short file with some bytes written still gets one.
    nlohmann::json download = nullptr;
    if (file.health.written > 0)
        download = {{"name", entry.name}, {"image", image.index},
                    {"what", std::string(entry.name) + " of image " + std::to_string(image.index) + of}};
    // The track is padded to two digits, 7 to "07", while 12 stays as it is. The five cells are
    // plain strings, not pairs, so they form an array.
    return {{"cells", {entry.name, (track.size() < 2 ? "0" : "") + track, std::to_string(entry.sector),
                       hexByte(entry.offset), std::to_string(entry.length)}},
            {"verdict", info::verdictName(file.health.verdict)}, {"verdictText", verdictWords(file)},
            {"download", download}};
}

}  // namespace

bool losesFiles(const ImageReport& image, int stoppedAt)
{
    // After an earlier stop nothing of this image is extracted, so its damaged files do not count
    // as lost here.
    return stoppedAt < 0 && countWith(image.title, Verdict::incomplete) + countWith(image.title, Verdict::unreadable) > 0;
}

nlohmann::json imageWords(const ImageReport& image, int stoppedAt, const std::string& of)
{
    // The inner braces make an array of the one paragraph, which the later push_back calls extend.
    // rows starts as an empty array, so the early returns still hand the page a list. damaged
    // comes from the report alone, whatever stoppedAt says.
    nlohmann::json words = {
        {"heading", "Image " + std::to_string(image.index) + ": \"" + image.name + "\""},
        {"summary", summaryLine(image, stoppedAt)},
        {"damaged", !image.healthy()},
        {"paragraphs", {paragraph("meta", headerLine(image))}},
        {"rows", nlohmann::json::array()},
    };
    const TitleDiskReport& title = image.title;
    if (image.stopsExtraction()) {
        words["paragraphs"].push_back(paragraph("problem", "File table unreadable at track index " +
                                                std::to_string(title.failedTrack) + " (" +
                                                info::problemName(title.problem) + "): d88extract stops here."));
        return words;
    }
    // Any sector 1 of 256 bytes reads as a table: such a disk is said to be
    // what it is, with nothing of the title's (no PROG to download, no room).
    if (title.listsNoFiles()) {
        words["paragraphs"].push_back(
            paragraph("problem", "Not a disk of this title, or a blank one: its file table lists no files." +
                                     std::string(stoppedAt < 0 ? "" : " Not extracted: d88extract stopped at an "
                                                                      "earlier image.")));
        return words;
    }
    std::string kind = repack::kindWords(title.kind);
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast to unsigned char first.
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    // The letter is appended as a character: E gives "files E00 on".
    words["paragraphs"].push_back(paragraph("meta", kind + ", files " + title.kind.letter +
                                            "00 on. Room for \"Use free space after the last file\": " +
                                            countOf(title.growRoom, "byte") + "." +
                                            (stoppedAt < 0 ? "" : " Not extracted: d88extract stopped at an earlier image.")));
    // Rows keep the order of filesOf, PROG first; of only ends the words of each download.
    for (const CheckedFile* file : filesOf(title))
        words["rows"].push_back(row(image, *file, of));
    return words;
}

}  // namespace web
