// d88info's report for scripts.
//
// Written by hand, not with nlohmann-json as the tests and d88patch use it.
// It allocates nothing and runs without exceptions, as all of d88info: it
// writes each image as it is examined, from one static report, where the
// library would build the whole tree in memory, and an error of the library
// (a path that is not UTF-8, such as a Shift-JIS file name, which this
// writes as it is) throws or, without exceptions, aborts. Nor would its
// output be these bytes: its dump() has either no spaces or one key per
// line, where this layout puts ": " and ", " and one image, title disk and
// file per line; it writes a tab as \t and ESC as \u001b where this writes
// \u0009 and \u001B, leaves DEL as it is where this escapes it, and
// nlohmann::json sorts the keys.
#include "ReportForms.h"

#include "Report.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace info {

// Disk names arrive escaped to printable ASCII already; the file's path is
// written as given, with control characters escaped.
void jsonString(std::FILE* out, const char* text)
{
    std::putc('"', out);
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            std::fprintf(out, "\\u%04X", c);
        else if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else
            std::putc(c, out);
    }
    std::putc('"', out);
}

namespace {

const char* sizeCheckName(SizeCheck check)
{
    switch (check) {
    case SizeCheck::nextImage: return "next image";
    case SizeCheck::repeats: return "repeats";
    case SizeCheck::endOfFile: return "end of file";
    case SizeCheck::pastEndOfFile: return "past end of file";
    case SizeCheck::beforeEndOfFile: return "before end of file";
    case SizeCheck::beyondRead: return "images beyond those read";
    case SizeCheck::invalid: return "invalid";
    }
    return "";
}

void jsonFile(std::FILE* out, const CheckedFile& file)
{
    const titledisk::FileEntry& e = file.entry;
    std::fputs("{\"name\": ", out);
    jsonString(out, e.name);
    std::fprintf(out,
                 ", \"track\": %d, \"sector\": %d, \"offset\": %d, \"size\": %d, \"verdict\": \"%s\", "
                 "\"written\": %d, \"missing\": %d, \"fileMade\": %s}",
                 e.track, e.sector, e.offset, e.length, verdictName(file.health.verdict), file.health.written,
                 file.health.missing, file.health.fileMade ? "true" : "false");
}

void jsonTitleDisk(std::FILE* out, const TitleDiskReport& title)
{
    const bool read = title.table == titledisk::TableRead::complete;
    std::fprintf(out, ",\n     \"titleDisk\": {\"tableRead\": %s", read ? "true" : "false");
    if (!read) {
        std::fprintf(out, ", \"failedTrack\": %d, \"problem\": \"%s\"", title.failedTrack, problemName(title.problem));
        if (title.table == titledisk::TableRead::systemTableFailed)
            std::fputs(", \"kind\": \"system\", \"diskNumber\": 0", out);
        std::fputs("}", out);
        return;
    }
    std::fprintf(out, ", \"kind\": \"%s\", \"diskNumber\": %d, \"letter\": \"%c\", \"listsNoFiles\": %s",
                 title.kind.number == 0 ? "system" : "data", title.kind.number, title.kind.letter,
                 title.listsNoFiles() ? "true" : "false");
    if (title.hasSoundDriver) {
        std::fputs(",\n       \"soundDriver\": ", out);
        jsonFile(out, title.soundDriver);
    }
    std::fputs(",\n       \"files\": [", out);
    for (int i = 0; i < title.fileCount; ++i) {
        std::fputs(i == 0 ? "\n         " : ",\n         ", out);
        jsonFile(out, title.files[i]);
    }
    std::fprintf(out, "],\n       \"growRoom\": %d}", title.growRoom);
}

// Every byte in decimal, as printf's %d writes it, padded to four places
// so that each is put with one fixed-size copy.
struct Decimal {
    char text[4];
    int length;
};
constexpr std::array<Decimal, 256> decimals()
{
    std::array<Decimal, 256> table{};
    for (int value = 0; value < 256; ++value) {
        Decimal& decimal = table[static_cast<size_t>(value)];
        int k = 0;
        if (value >= 100)
            decimal.text[k++] = static_cast<char>('0' + value / 100);
        if (value >= 10)
            decimal.text[k++] = static_cast<char>('0' + value / 10 % 10);
        decimal.text[k++] = static_cast<char>('0' + value % 10);
        decimal.length = k;
    }
    return table;
}
constexpr std::array<Decimal, 256> byteDecimals = decimals();

// Puts a byte and then after (a literal); up to three bytes past the
// byte's digits are written over on the way (the line buffer has room).
template <size_t size>
char* putByte(char* p, uint8_t value, const char (&after)[size])
{
    const Decimal& decimal = byteDecimals[value];
    std::memcpy(p, decimal.text, sizeof decimal.text);
    p += decimal.length;
    std::memcpy(p, after, size - 1);
    return p + size - 1;
}

// "[255, 255, 255, 255]"
constexpr int longestId = 20;

// A track's line: {"track": 3, "sectors": 10, "listingFull": false,
// "ids": [...]}, each ID with ", " before it but the first.
char trackLine[128 + TrackListing::maxSectors * (2 + longestId)];

}  // namespace

void JsonForm::head(const FileHead& head)
{
    std::fputs("{\"file\": ", out_);
    jsonString(out_, head.path);
    std::fprintf(out_, ", \"fileSize\": %" PRId64 ", \"imageCount\": %d,%s\n  ", head.fileSize, head.images,
                 head.notD88File ? " \"notD88File\": true," : "");
    if (head.sums != nullptr) {
        jsonSums(out_, *head.sums);
        std::fputs(",\n  ", out_);
    }
    std::fputs("\"images\": [", out_);
}

void JsonForm::image(const ImageReport& image, int stoppedAt, const Sums* sums, bool tracks)
{
    if (image.index > 0)
        std::putc(',', out_);
    const char* media = mediaTypeName(image.mediaType);
    std::fprintf(out_, "\n    {\"index\": %d, \"offset\": %" PRId32 ", \"name\": ", image.index, image.offset);
    jsonString(out_, image.name);
    std::fputs(", \"mediaType\": ", out_);
    if (media != nullptr)
        jsonString(out_, media);
    else
        std::fputs("null", out_);
    std::fprintf(out_,
                 ", \"mediaTypeByte\": %d, \"writeProtected\": %s, \"writeProtectByte\": %d,\n     \"diskSize\": %" PRId32
                 ", \"diskSizeCheck\": \"%s\", \"diskSizeDifference\": %" PRId64 ", \"extracted\": %s",
                 image.mediaType, image.writeProtect != 0 ? "true" : "false", image.writeProtect, image.diskSize,
                 sizeCheckName(image.sizeCheck), image.sizeDifference, stoppedAt < 0 ? "true" : "false");
    if (sums != nullptr) {
        std::fputs(",\n     ", out_);
        jsonSums(out_, *sums);
    }
    jsonTitleDisk(out_, image.title);
    if (tracks) {
        std::fputs(",\n     \"tracks\": [", out_);
        firstTrack_ = true;
    }
}

// The line is put together in a buffer and written at once, as the text's
// are (TextReport.cpp).
void JsonForm::track(int track, const TrackListing& listing)
{
    char* p = putText(trackLine, firstTrack_ ? "\n       {\"track\": " : ",\n       {\"track\": ");
    firstTrack_ = false;
    p = putNumber(p, track, 0);
    p = putText(p, ", \"sectors\": ");
    p = putNumber(p, listing.sectorCount, 0);
    p = putText(p, listing.full ? ", \"listingFull\": true, \"ids\": [" : ", \"listingFull\": false, \"ids\": [");
    for (int s = 0; s < listing.sectorCount; ++s) {
        const uint8_t* id = listing.ids + 4 * s;
        if (s > 0) {
            std::memcpy(p, ", ", 2);
            p += 2;
        }
        *p++ = '[';
        p = putByte(p, id[0], ", ");
        p = putByte(p, id[1], ", ");
        p = putByte(p, id[2], ", ");
        p = putByte(p, id[3], "]");
    }
    p = putText(p, "]}");
    std::fwrite(trackLine, 1, static_cast<size_t>(p - trackLine), out_);
}

void JsonForm::imageEnd(bool tracks)
{
    std::fputs(tracks ? "]}" : "}", out_);
}

void JsonForm::foot(const FileFoot& foot)
{
    const FileVerdict& verdict = foot.verdict;
    std::fprintf(out_, "],\n  \"damagedImages\": %d, \"extractorStopsAt\": ", verdict.damagedImages);
    if (verdict.stoppedAt < 0)
        std::fputs("null", out_);
    else
        std::fprintf(out_, "%d", verdict.stoppedAt);
    if (foot.fingerprint != nullptr) {
        std::fputs(", ", out_);
        jsonFingerprint(out_, *foot.fingerprint, foot.digest);
    }
    std::fprintf(out_, ", \"status\": %d}", foot.status);
}

}  // namespace info
