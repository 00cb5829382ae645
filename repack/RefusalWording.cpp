// d88repack's refusals in words. The limits they name are the disk's own
// values, written as every number is.
#include "Wording.h"

#include "DiskView.h"

#include <algorithm>

namespace repack {

namespace {

using namespace titledisk;

// The name a refusal is about: the writers of shared bytes in runs, or its file.
std::string nameOf(const Refusal& refusal)
{
    return refusal.reason == Reason::sharedBytes ? nameRuns(refusal.writers) : refusal.file;
}

std::vector<Carrier> carriersOf(const Refusal& refusal)
{
    std::vector<Carrier> carriers;
    for (const int image : refusal.images)
        carriers.push_back({"", image});
    return carriers;
}

std::string sharedBytesWords(const Refusal& refusal)
{
    const std::string reader = "image " + std::to_string(refusal.readerImage) + "'s " + nameRuns(refusal.readers);
    return " would change " + (refusal.header ? reader : "bytes that " + reader) +
           (refusal.header ? "" : refusal.readers.size() == 1 ? " reads" : " read") + ": " +
           (refusal.readerImage == refusal.image ? "the sector records of this disk overlap"
                                                 : "the images of this D88 file overlap");
}

// The words of refusal, naming file as what it is about.
std::string describeNamed(const Refusal& refusal, const std::string& file)
{
    const std::string disk = refusal.image < 0 ? "" : diskName(refusal.image, refusal.kind) + ": ";
    const std::string where = disk + file + ": ";
    const SectorId& sector = refusal.sector;
    switch (refusal.reason) {
    case Reason::noSuchDisk:
        return describe(NoCarrier{{file}, refusal.kind}, Teller::repack);
    case Reason::letterCase:
        return file + ": differs from " + refusal.titleName + " only in letter case, so it would be ignored; rename it " +
               refusal.titleName;
    case Reason::notListed:
        return where + "not in its file table (it lists " + refusal.firstListed + ".." + refusal.lastListed + ")";
    case Reason::severalDisks:
        return disk + describe(SeveralCarriers{{file}, refusal.kind, carriersOf(refusal)}, Teller::repack);
    case Reason::reservedSector:
        return where + "would be written on track index " + std::to_string(sector.track) + ", sector " +
               std::to_string(sector.r) + ", which holds " +
               (sector.track == firstTable.track || sector.track == systemTable.track ? "a file table"
                                                                                      : "the sound driver");
    case Reason::badSector:
        return where + "sector " + std::to_string(sector.r) + " of track index " + std::to_string(sector.track) +
               " is " + (refusal.missing ? "missing" : "shorter than " + byteCount(sectorSize));
    case Reason::soundDriverSize:
        return where + byteCount(refusal.bytes) + "; the sound driver area holds exactly " + withCommas(soundDriverSize);
    case Reason::longerThanADisk:
        return where + longerThanADisk(refusal.bytes);
    case Reason::noRoom:
        return where + "no room: the files from it on need " + byteCount(refusal.bytes) + " more than the disk has" +
               (refusal.grow ? "" : " (--grow adds the unused sectors after the last file)");
    case Reason::positionOffTheDisk:
        return where + "no room: a file table position would fall on track index " + withCommas(fileAreaTracks) +
               " or beyond";
    case Reason::sharedBytes:
        return disk + file + sharedBytesWords(refusal);
    case Reason::incompleteMove:
        return where + "must move, but the disk does not deliver it in full (" +
               (refusal.missing ? "unreadable" : "short") + "), so its bytes cannot be moved";
    }
    return where;
}

}  // namespace

std::string longerThanADisk(int64_t size)
{
    return byteCount(size) + ", more than a whole disk (" + withCommas(extractionBufferSize) + ")";
}

std::string describe(const Refusal& refusal)
{
    return describeNamed(refusal, nameOf(refusal));
}

std::vector<std::string> refusalLines(const std::vector<Refusal>& refusals)
{
    // The words with the name taken out, in the order they first come.
    constexpr char placeholder[] = "\x01";
    std::vector<std::pair<std::string, std::vector<std::string>>> unnamed;
    for (const Refusal& refusal : refusals) {
        const std::string words = describeNamed(refusal, placeholder);
        auto line = std::find_if(unnamed.begin(), unnamed.end(), [&](const auto& l) { return l.first == words; });
        if (line == unnamed.end())
            line = unnamed.insert(unnamed.end(), {words, {}});
        line->second.push_back(nameOf(refusal));
    }
    std::vector<std::string> lines;
    for (const auto& [words, names] : unnamed) {
        const size_t at = words.find(placeholder);
        lines.push_back(words.substr(0, at) + nameRuns(names) + words.substr(at + 1));
    }
    return lines;
}

std::string refusedText(const std::vector<Refusal>& refusals)
{
    std::string text;
    for (const std::string& line : refusalLines(refusals))
        text += repackPrefix + line + "\n";
    return text + repackPrefix + "nothing written\n";
}

}  // namespace repack
