#include "Wording.h"

#include <algorithm>

namespace repack {

namespace {

std::string imageList(const std::vector<int>& images)
{
    std::string list;
    for (const int image : images)
        list += (list.empty() ? "" : ", ") + std::to_string(image);
    return list;
}

std::string printable(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            text += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            text += c;
    }
    return text;
}

std::string describeItem(const ChangeItem& item)
{
    switch (item.kind) {
    case ChangeItem::changed: return item.first + " changed";
    case ChangeItem::resized: return item.first + " " + byteCount(item.difference, true);
    case ChangeItem::moved: return (item.first == item.last ? item.first : item.first + ".." + item.last) + " moved";
    }
    return "";
}

// The place in the table of a name like "B03", or -1.
int fileNumber(const std::string& name)
{
    if (name.size() != 3 || name[1] < '0' || name[1] > '9' || name[2] < '0' || name[2] > '9')
        return -1;
    return (name[1] - '0') * 10 + (name[2] - '0');
}

bool follows(const std::string& name, const std::string& before)
{
    const int number = fileNumber(name);
    return number > 0 && name[0] == before[0] && fileNumber(before) == number - 1;
}

}  // namespace

std::string withCommas(int64_t value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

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

std::string describe(const Refusal& refusal)
{
    const std::string& file = refusal.file;
    if (refusal.reason == Reason::noSuchDisk)
        return file + ": no " + kindWords(refusal.kind) + " among the images d88extract reaches";
    if (refusal.reason == Reason::letterCase)
        return file + ": differs from " + refusal.titleName + " only in letter case, so it would be ignored; rename it " +
               refusal.titleName;
    const std::string where = (refusal.image < 0 ? "" : diskName(refusal.image, refusal.kind) + ": ") + file + ": ";
    const titledisk::SectorId& sector = refusal.sector;
    switch (refusal.reason) {
    case Reason::noSuchDisk:
    case Reason::letterCase:
        break;
    case Reason::notListed:
        return where + "not in its file table (it lists " + refusal.listed + ")";
    case Reason::severalDisks:
        return where + "images " + imageList(refusal.images) + " all carry " + kindName(refusal.kind) +
               ", so which one it belongs to is unknown; repack them one D88 file at a time";
    case Reason::reservedSector:
        return where + "would be written on track index " + std::to_string(sector.track) + ", sector " +
               std::to_string(sector.r) + ", which holds " +
               (sector.track == titledisk::firstTable.track || sector.track == titledisk::systemTable.track
                    ? "a file table"
                    : "the sound driver");
    case Reason::badSector:
        return where + "sector " + std::to_string(sector.r) + " of track index " + std::to_string(sector.track) +
               " is " + (refusal.missing ? "missing" : "shorter than 256 bytes");
    case Reason::soundDriverSize:
        return where + byteCount(refusal.bytes) + "; the sound driver area holds exactly 16,384";
    case Reason::longerThanADisk:
        return where + byteCount(refusal.bytes) + ", more than a whole disk (368,640)";
    case Reason::noRoom:
        return where + "no room: the files from it on need " + byteCount(refusal.bytes) + " more than the disk has" +
               (refusal.grow ? "" : " (--grow adds the unused sectors after the last file)");
    case Reason::positionOffTheDisk:
        return where + "no room: a file table position would fall on track index 80 or beyond";
    case Reason::sharedBytes:
        return where.substr(0, where.size() - 2) + " would change " + (refusal.header ? "" : "bytes that ") +
               refusal.reader + (refusal.header ? "" : refusal.readers == 1 ? " reads" : " read") + ": " +
               (refusal.sameImage ? "the sector records of this disk overlap" : "the images of this D88 file overlap");
    case Reason::incompleteMove:
        return where + "must move, but the disk does not deliver it in full (" +
               (refusal.missing ? "unreadable" : "short") + "), so its bytes cannot be moved";
    }
    return where;
}

std::string describe(const std::vector<Refusal>& refusals)
{
    // The words with the name taken out, in the order they first come.
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    for (const Refusal& refusal : refusals) {
        Refusal unnamed = refusal;
        unnamed.file = "\x01";
        const std::string words = describe(unnamed);
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == words; });
        if (line == lines.end())
            line = lines.insert(lines.end(), {words, {}});
        line->second.push_back(refusal.file);
    }
    std::string text;
    for (const auto& [words, names] : lines) {
        const size_t at = words.find('\x01');
        text += "d88repack: " + words.substr(0, at) + nameRuns(names) + words.substr(at + 1) + "\n";
    }
    return text;
}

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

}  // namespace repack
