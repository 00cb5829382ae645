/*
 * Builds the texts for numbers, disks, changes and carrier refusals as plain strings, without any
 * state kept between calls. Small pieces such as byteCount, kindName and nameRuns are put together
 * by the describe overloads into whole lines. For the carrier refusals a Teller picks the wording,
 * since each tool names images and gives advice differently.
 */
#include "Wording.h"

#include "D88File.h"
#include "Digits.h"
#include "TitleFileName.h"

#include <algorithm>

namespace repack {

namespace {

// A newline (0x0A) comes out as \x0A: the high four bits pick '0', the low four 'A'. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 names whole.
std::string printable(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test for control
        // characters and index hex out of range.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            text += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            text += c;
    }
    return text;
}

// Only a moved item can cover a range of files; the other kinds name first alone, and last is not
// looked at.
std::string describeItem(const ChangeItem& item)
{
    switch (item.kind) {
    case ChangeItem::changed: return item.first + " changed";
    case ChangeItem::resized: return item.first + " " + byteCount(item.difference, true);
    case ChangeItem::moved: return (item.first == item.last ? item.first : item.first + ".." + item.last) + " moved";
    }
    return "";
}

// Both names must parse before they are compared, so a name that does not parse neither continues
// a run nor starts one.
bool follows(const std::string& name, const std::string& before)
{
    using titledisk::TitleFileName;
    TitleFileName file;
    TitleFileName previous;
    return TitleFileName::parse(name.data(), name.size(), file) &&
           TitleFileName::parse(before.data(), before.size(), previous) && file.follows(previous);
}

// How each teller names the images that carry a disk: "images 0, 1",
// "a.d88's image 0, b.d88's image 0", "a.d88 and b.d88".
std::string carrierList(const std::vector<Carrier>& carriers, Teller teller)
{
    std::string list = teller == Teller::repack ? "images " : "";
    for (size_t i = 0; i < carriers.size(); ++i) {
        const Carrier& carrier = carriers[i];
        const bool last = i + 1 == carriers.size();
        // Testing i == 0 first keeps a lone carrier free of any separator. For the page three
        // files read "a, b and c"; the other tellers use commas throughout.
        list += i == 0 ? "" : teller == Teller::page && last ? " and " : ", ";
        if (teller == Teller::repack)
            list += std::to_string(carrier.image);
        else if (teller == Teller::page)
            list += carrier.d88File;
        else
            list += carrier.d88File + "'s image " + std::to_string(carrier.image);
    }
    return list;
}

const char* severalCarriersAdvice(Teller teller)
{
    switch (teller) {
    case Teller::repack: return "repack them one D88 file at a time";
    case Teller::make:
    case Teller::apply: return "give one D88 file of each disk";
    case Teller::page: return "choose only one of them";
    }
    return "";
}

}  // namespace

std::string withCommas(int64_t value)
{
    return titledisk::grouped(value).text;
}

// Zero gets no plus even with sign, and takes the plural: "0 bytes". Both 1 and -1 take the
// singular.
std::string byteCount(int64_t value, bool sign)
{
    return (sign && value > 0 ? "+" : "") + withCommas(value) + (value == 1 || value == -1 ? " byte" : " bytes");
}

std::string kindWords(const titledisk::DiskKind& kind)
{
    return kind.number == 0 ? "system disk" : "data disk " + std::to_string(kind.number);
}

std::string kindName(const titledisk::DiskKind& kind)
{
    return kindWords(kind) + " (" + kind.letter + ")";
}

std::string diskName(int image, const titledisk::DiskKind& kind)
{
    return "image " + std::to_string(image) + ", " + kindName(kind);
}

// Only neighbours in the list are compared, so names must come in disk order for runs to form.
// B03, B04, B05, B07 gives "B03..B05, B07": last stops at index 2, and the next round starts at 3.
// Two consecutive names already make a run.
std::string nameRuns(const std::vector<std::string>& names)
{
    std::string joined;
    for (size_t i = 0; i < names.size();) {
        size_t last = i;
        while (last + 1 < names.size() && follows(names[last + 1], names[last]))
            ++last;
        joined += (joined.empty() ? "" : ", ") + (last == i ? names[i] : names[i] + ".." + names[last]);
        i = last + 1;
    }
    return joined;
}

// Takes its own copy to sort, leaving the caller's list as it was. Sorting comes before the cut,
// so the ten shown are the first in order: twelve names end in ", and 2 more", ten have no such
// tail.
std::string ignoredNames(std::vector<std::string> names)
{
    constexpr size_t shown = 10;
    std::sort(names.begin(), names.end());
    std::string text = std::to_string(names.size()) + (names.size() == 1 ? " other name" : " other names") +
                       " ignored: ";
    for (size_t i = 0; i < names.size() && i < shown; ++i)
        text += (i == 0 ? "" : ", ") + printable(names[i]);
    if (names.size() > shown)
        text += ", and " + std::to_string(names.size() - shown) + " more";
    return text;
}

std::string describe(const DiskChange& change)
{
    std::string line = diskName(change.image, change.kind) + ": ";
    for (size_t i = 0; i < change.items.size(); ++i)
        line += (i == 0 ? "" : ", ") + describeItem(change.items[i]);
    return line + "; " + byteCount(change.roomLeft) + " of room left";
}

// The note about images beyond those read is part of disk, so it appears for make, apply and page;
// the repack wording names the disk without its letter or the note.
std::string describe(const NoCarrier& refusal, Teller teller)
{
    const std::string files = nameRuns(refusal.files);
    // A disk beyond the 64 images that are read is neither held nor not.
    const std::string disk = kindName(refusal.kind) + (refusal.imagesBeyondRead
                                                           ? " among the images read (one holds more images, "
                                                             "beyond the " + std::to_string(D88File::maxImages) +
                                                                 " images that are read)"
                                                           : "");
    switch (teller) {
    case Teller::repack: return files + ": no " + kindWords(refusal.kind) + " among the images d88extract reaches";
    case Teller::make:
        return files + ": no D88 file given holds " + disk + "; hand a folder with the files of the disks given only";
    case Teller::apply: return "the patch changes " + files + ", but no D88 file given holds " + disk;
    case Teller::page: return files + ": no chosen D88 file holds " + disk;
    }
    return files;
}

// "both" is said only by the page, and only for exactly two carriers; the other tellers say "all
// carry" even then. The plural "they belong" needs a patch teller and more than one file: B02 and
// B05 give it for make, while repack keeps "it belongs".
std::string describe(const SeveralCarriers& refusal, Teller teller)
{
    const bool patch = teller == Teller::make || teller == Teller::apply;
    const char* verb = teller != Teller::page ? " all carry " : refusal.carriers.size() == 2 ? " both hold " : " all hold ";
    return nameRuns(refusal.files) + ": " + carrierList(refusal.carriers, teller) + verb + kindName(refusal.kind) +
           ", so which one " + (patch && refusal.files.size() > 1 ? "they belong" : "it belongs") +
           " to is unknown; " + severalCarriersAdvice(teller);
}

}  // namespace repack
