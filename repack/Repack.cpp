#include "Repack.h"

#include "D88File.h"
#include "FileTable.h"
#include "Layout.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace repack {

namespace {

using namespace titledisk;

constexpr int letterCount = 5;  // A (system disk) .. E (data disk 4)

uint8_t readBuffer[extractionBufferSize];

struct DiskFile {
    FileEntry entry;
    int32_t start;  // address of its start position in IN
};

struct Disk {
    int image;
    DiskKind kind;
    uint8_t table[tableSize];
    std::vector<DiskFile> files;

    bool system() const { return kind.number == 0; }
    int32_t lastEnd() const { return positionAddress(table, static_cast<int>(files.size())); }
};

// A file's bytes as d88extract writes them, or none when it writes no file.
struct Extracted {
    std::optional<Bytes> bytes;
    bool complete = false;
};

Extracted extract(D88File& disk, const SectorLocation& at, int32_t offset, int32_t size)
{
    const FileRead read = readFile(disk, at, offset, size, readBuffer);
    Extracted result;
    result.complete = read.complete;
    if (read.end >= 0)
        result.bytes = Bytes(readBuffer + offset, readBuffer + read.end);
    return result;
}

Extracted extractEntry(D88File& disk, const FileEntry& entry)
{
    disk.setSectorRange(fileAreaFirstSector, fileAreaLastSector);
    return extract(disk, fileStart(entry), entry.offset, entry.length);
}

Extracted extractSoundDriver(D88File& disk)
{
    disk.setSectorRange(systemFirstSector, systemLastSector);
    return extract(disk, soundDriver, 0, soundDriverSize);
}

std::string withCommas(int64_t value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

// "1 byte", "3,840 bytes"; with sign, "+812 bytes".
std::string byteCount(int64_t value, bool sign = false)
{
    return (sign && value > 0 ? "+" : "") + withCommas(value) + (value == 1 || value == -1 ? " byte" : " bytes");
}

// "system disk", "data disk 1"; with the letter, "data disk 1 (B)".
std::string kindWords(const DiskKind& kind)
{
    return kind.number == 0 ? "system disk" : "data disk " + std::to_string(kind.number);
}

std::string kindName(const DiskKind& kind)
{
    return kindWords(kind) + " (" + kind.letter + ")";
}

std::string diskName(const Disk& disk)
{
    return "image " + std::to_string(disk.image) + ", " + kindName(disk.kind);
}

class Planner {
public:
    Planner(D88File& in, const HandedFiles& handed, const Options& options, Plan& plan)
        : in_(in), handed_(handed), options_(options), plan_(plan)
    {
    }

    void run()
    {
        readDisks();
        sortHandedFiles();
        for (const Disk& disk : disks_)
            repackDisk(disk);
    }

private:
    void refuse(const std::string& message) { plan_.refusals.push_back(message); }

    // The disks d88extract reaches: every image up to the first whose file
    // table does not read.
    void readDisks()
    {
        for (int i = 0; i < in_.imageCount(); ++i) {
            in_.selectImage(i);
            Disk disk;
            disk.image = i;
            const Recognition found = recogniseDisk(in_, disk.table);
            if (found.table != TableRead::complete)
                break;
            disk.kind = found.kind;
            FileEntry entries[maxFiles];
            const int count = listFiles(disk.table, found.kind.letter, entries);
            for (int j = 0; j < count; ++j)
                disk.files.push_back({entries[j], positionAddress(disk.table, j)});
            disks_.push_back(disk);
        }
    }

    // For every name, the last disk that lists it: its file is the one
    // d88extract leaves (the entry is null for PROG).
    void findListers()
    {
        for (const Disk& disk : disks_) {
            if (disk.system())
                listers_[soundDriverName] = {&disk, nullptr};
            for (const DiskFile& file : disk.files)
                listers_[file.entry.name] = {&disk, &file.entry};
        }
    }

    std::vector<const Disk*> disksOfLetter(char letter) const
    {
        std::vector<const Disk*> found;
        for (const Disk& disk : disks_)
            if (disk.kind.letter == letter)
                found.push_back(&disk);
        return found;
    }

    void refuseUnknown(const std::string& name)
    {
        const char letter = name == soundDriverName ? 'A' : name[0];
        const std::vector<const Disk*> carriers = disksOfLetter(letter);
        if (carriers.empty()) {
            const DiskKind kind = recogniseDisk(static_cast<uint8_t>(letter == 'A' ? 0 : letter - 'A' + 2));
            refuse(name + ": no " + kindWords(kind) + " among the images d88extract reaches");
            return;
        }
        const Disk& disk = *carriers.back();
        std::string listed = disk.files.empty() ? "no files"
                                                : std::string(disk.files.front().entry.name) + ".." +
                                                      disk.files.back().entry.name;
        refuse(diskName(disk) + ": " + name + ": not in its file table (it lists " + listed + ")");
    }

    void sortHandedFiles()
    {
        findListers();
        for (const auto& [name, bytes] : handed_) {
            const auto found = listers_.find(name);
            if (found == listers_.end()) {
                refuseUnknown(name);
                continue;
            }
            const Disk* disk = found->second.disk;
            const FileEntry* entry = found->second.entry;
            in_.selectImage(disk->image);
            const Extracted now = entry != nullptr ? extractEntry(in_, *entry) : extractSoundDriver(in_);
            const bool same = now.bytes ? *now.bytes == bytes : bytes.empty() && entry != nullptr && entry->length == 0;
            if (same)
                continue;
            const std::vector<const Disk*> carriers = disksOfLetter(disk->kind.letter);
            if (carriers.size() > 1) {
                std::string images;
                for (const Disk* carrier : carriers)
                    images += (images.empty() ? "" : ", ") + std::to_string(carrier->image);
                refuse(diskName(*disk) + ": " + name + ": images " + images + " all carry " +
                       kindName(disk->kind) + ", so which one it belongs to is unknown; repack them one D88 file"
                       " at a time");
                continue;
            }
            changed_.insert(name);
        }
    }

    // Writes bytes into the copy from the sector of position on, in run
    // order, the first sector from the position's offset on. Each sector is
    // found with the reader's own lookup in IN, whose layout the copy shares.
    bool putRun(const Disk& disk, const std::string& name, const D88File::SectorId& start, int offset,
                const Bytes& bytes, bool reservedAllowed)
    {
        size_t done = 0;
        int skip = offset;
        D88File::SectorId id = start;
        // An empty file still needs its start sector to hold its offset.
        const bool touchFirst = bytes.empty() && offset > 0;
        while (done < bytes.size() || touchFirst) {
            if (!reservedAllowed && isReservedSector(disk.system(), id.track, id.r)) {
                refuse(diskName(disk) + ": " + name + ": would be written on track index " + std::to_string(id.track) +
                       ", sector " + std::to_string(id.r) + ", which holds " +
                       (id.track == 0 || id.track == systemTable.track ? "a file table" : "the sound driver"));
                return false;
            }
            D88File::SectorPlace place{};
            const bool found = in_.findSector(id.track, id.c, id.h, id.r, id.n, place);
            if (!found || place.length < sectorSize ||
                place.fileOffset + sectorSize > static_cast<int64_t>(plan_.image.size())) {
                refuse(diskName(disk) + ": " + name + ": sector " + std::to_string(id.r) + " of track index " +
                       std::to_string(id.track) + " is " + (found ? "shorter than 256 bytes" : "missing"));
                return false;
            }
            const size_t length = std::min(bytes.size() - done, static_cast<size_t>(sectorSize - skip));
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(done), length,
                        plan_.image.begin() + place.fileOffset + skip);
            done += length;
            skip = 0;
            if (touchFirst)
                break;
            id = in_.nextInRun(id);
        }
        return true;
    }

    bool putTable(const Disk& disk, const uint8_t (&table)[tableSize])
    {
        const SectorLocation& at = disk.system() ? systemTable : firstTable;
        const Bytes bytes(table, table + tableSize);
        return putRun(disk, "the file table", {at.track, at.c, at.h, at.r, at.n}, 0, bytes, true);
    }

    // Puts a changed PROG in place; sector range 1..16, as d88extract reads it.
    void repackSoundDriver(const Disk& disk, ExpectedDisk& expected, std::vector<std::string>& items)
    {
        const bool changed = changed_.count(soundDriverName) > 0;
        expected.files.push_back({soundDriverName, changed, std::nullopt});
        if (!changed)
            return;
        const Bytes& bytes = handed_.at(soundDriverName);
        expected.files.back().bytes = bytes;
        if (bytes.size() != static_cast<size_t>(soundDriverSize)) {
            refuse(diskName(disk) + ": PROG: " + byteCount(static_cast<int64_t>(bytes.size())) +
                   "; the sound driver area holds exactly 16,384");
            return;
        }
        in_.setSectorRange(systemFirstSector, systemLastSector);
        putRun(disk, soundDriverName, {soundDriver.track, soundDriver.c, soundDriver.h, soundDriver.r, soundDriver.n},
               0, bytes, true);
        items.push_back("PROG changed");
    }

    // Where every file of the disk goes: files up to the first length change
    // stay, each later one starts where the one before it now ends.
    struct Layout {
        std::vector<int32_t> lengths;
        std::vector<int32_t> starts;
        size_t firstChange;  // files.size() when no length changes
        int32_t lastEnd;     // address of the last end position, in IN and now
        int32_t newLastEnd;
        int32_t roomEnd;     // the data must end by this address
        int32_t dataEnd;
    };

    bool layOut(const Disk& disk, Layout& layout)
    {
        const size_t count = disk.files.size();
        layout.firstChange = count;
        for (size_t j = 0; j < count; ++j) {
            const FileEntry& entry = disk.files[j].entry;
            int32_t length = entry.length;
            if (changed_.count(entry.name) > 0) {
                const size_t size = handed_.at(entry.name).size();
                if (size > static_cast<size_t>(extractionBufferSize)) {
                    refuse(diskName(disk) + ": " + entry.name + ": " + byteCount(static_cast<int64_t>(size)) +
                           ", more than a whole disk (368,640)");
                    return false;
                }
                length = static_cast<int32_t>(size);
            }
            layout.lengths.push_back(length);
            if (length != entry.length && layout.firstChange == count)
                layout.firstChange = j;
        }
        for (size_t j = 0; j < count; ++j)
            layout.starts.push_back(j <= layout.firstChange ? disk.files[j].start
                                                            : endPositionAddress(layout.starts[j - 1], layout.lengths[j - 1]));
        layout.lastEnd = disk.lastEnd();
        layout.newLastEnd = layout.firstChange < count ? endPositionAddress(layout.starts.back(), layout.lengths.back())
                                                       : layout.lastEnd;
        layout.roomEnd = layout.lastEnd + (options_.grow ? growRoom(in_, disk.system(), layout.lastEnd) : 0);
        layout.dataEnd = count > 0 ? layout.starts.back() + layout.lengths.back() : layout.lastEnd;
        if (layout.firstChange < count && layout.dataEnd > layout.roomEnd) {
            refuse(diskName(disk) + ": " + disk.files[layout.firstChange].entry.name + ": no room: the files from it on need " +
                   byteCount(layout.dataEnd - layout.roomEnd) + " more than the disk has" +
                   (options_.grow ? "" : " (--grow adds the unused sectors after the last file)"));
            return false;
        }
        return true;
    }

    // The new table: positions 0..count, those whose address did not change
    // keeping their bytes.
    bool newTable(const Disk& disk, const Layout& layout, uint8_t (&table)[tableSize])
    {
        const size_t count = disk.files.size();
        std::copy(std::begin(disk.table), std::end(disk.table), std::begin(table));
        for (size_t j = layout.firstChange + 1; j <= count; ++j) {
            const int32_t address = j < count ? layout.starts[j] : layout.newLastEnd;
            if (address == positionAddress(disk.table, static_cast<int>(j)))
                continue;
            uint8_t position[positionSize];
            if (!encodePosition(address, position)) {
                refuse(diskName(disk) + ": " + disk.files[j - 1].entry.name +
                       ": no room: a file table position would fall on track index 80 or beyond");
                return false;
            }
            std::copy(std::begin(position), std::end(position), table + positionSize * j);
        }
        // A list that ended at a negative length could come to list a file
        // that is not there once its last position moves.
        if (layout.newLastEnd != layout.lastEnd && count + 1 <= static_cast<size_t>(maxFiles) &&
            trackIndex(disk.table[positionSize * (count + 1)]) < fileAreaTracks)
            std::fill_n(table + positionSize * (count + 1), positionSize, 0xFF);
        return true;
    }

    // Writes every file that changed or moves at its position in table.
    void putFiles(const Disk& disk, const Layout& layout, const uint8_t (&table)[tableSize], ExpectedDisk& expected,
                  std::vector<std::string>& items)
    {
        in_.setSectorRange(fileAreaFirstSector, fileAreaLastSector);
        size_t movedFrom = SIZE_MAX;
        const auto closeMoved = [&](size_t upTo) {
            if (movedFrom == SIZE_MAX)
                return;
            const std::string first = disk.files[movedFrom].entry.name;
            items.push_back((movedFrom == upTo ? first : first + ".." + disk.files[upTo].entry.name) + " moved");
            movedFrom = SIZE_MAX;
        };
        for (size_t j = 0; j < disk.files.size(); ++j) {
            const FileEntry& entry = disk.files[j].entry;
            const bool changed = changed_.count(entry.name) > 0;
            const bool moves = layout.starts[j] != disk.files[j].start;
            const uint8_t* position = table + positionSize * j;
            const int track = trackIndex(position[0]);
            const D88File::SectorId start = {track, track / 2, track % 2, position[1], tableSizeCode};
            ExpectedFile file{entry.name, changed, std::nullopt};
            if (changed) {
                closeMoved(j - 1);
                const Bytes& bytes = handed_.at(entry.name);
                const int32_t difference = static_cast<int32_t>(bytes.size()) - entry.length;
                items.push_back(std::string(entry.name) + " " + (difference == 0 ? "changed" : byteCount(difference, true)));
                // A file of length 0 from a sector boundary is no file.
                if (!(bytes.empty() && position[2] == 0))
                    file.bytes = bytes;
                putRun(disk, entry.name, start, position[2], bytes, false);
            } else if (moves) {
                if (movedFrom == SIZE_MAX)
                    movedFrom = j;
                // An empty file has no bytes to move; where it now starts
                // decides whether d88extract writes it at all.
                const Extracted now = entry.length == 0 ? Extracted{Bytes(), true} : extractEntry(in_, entry);
                if (!now.complete) {
                    refuse(diskName(disk) + ": " + entry.name + ": must move, but the disk does not deliver it in full (" +
                           (now.bytes ? "short" : "unreadable") + "), so its bytes cannot be moved");
                    continue;
                }
                if (entry.length == 0) {
                    file.handedIn = true;
                    if (position[2] != 0)
                        file.bytes = Bytes();
                }
                putRun(disk, entry.name, start, position[2], *now.bytes, false);
            } else {
                closeMoved(j - 1);
            }
            expected.files.push_back(file);
        }
        closeMoved(disk.files.size() - 1);
    }

    void repackDisk(const Disk& disk)
    {
        const size_t refusalsBefore = plan_.refusals.size();
        in_.selectImage(disk.image);
        plan_.expected.push_back({disk.image, {}});
        ExpectedDisk& expected = plan_.expected.back();
        std::vector<std::string> items;
        if (disk.system())
            repackSoundDriver(disk, expected, items);

        Layout layout;
        uint8_t table[tableSize];
        if (!layOut(disk, layout) || !newTable(disk, layout, table))
            return;
        putFiles(disk, layout, table, expected, items);
        if (layout.firstChange < disk.files.size())
            putTable(disk, table);

        if (plan_.refusals.size() > refusalsBefore || items.empty())
            return;
        std::string line = diskName(disk) + ": ";
        for (size_t i = 0; i < items.size(); ++i)
            line += (i == 0 ? "" : ", ") + items[i];
        line += "; " + byteCount(layout.roomEnd - layout.dataEnd) + " of room left";
        plan_.changes.push_back(line);
    }

    D88File& in_;
    const HandedFiles& handed_;
    const Options& options_;
    Plan& plan_;
    std::vector<Disk> disks_;
    struct Lister {
        const Disk* disk;
        const FileEntry* entry;
    };
    std::map<std::string, Lister> listers_;
    std::set<std::string> changed_;  // handed names whose bytes differ from what d88extract writes
};

std::string compareFile(const std::string& where, const Extracted& got, const std::optional<Bytes>& wanted)
{
    if (got.bytes == wanted)
        return "";
    if (got.bytes && wanted && got.bytes->size() == wanted->size())
        return where + ": its bytes differ from those intended";
    return where + ": takes out " + (got.bytes ? std::to_string(got.bytes->size()) + " bytes" : "no file") +
           ", not the " + (wanted ? std::to_string(wanted->size()) + " bytes" : "no file") + " intended";
}

}  // namespace

std::string verifyRepack(D88File& out, D88File& in, const Plan& plan)
{
    if (out.imageCount() != in.imageCount())
        return "the written file holds " + std::to_string(out.imageCount()) + " images, not " +
               std::to_string(in.imageCount());
    for (const ExpectedDisk& disk : plan.expected) {
        uint8_t table[tableSize];
        uint8_t inTable[tableSize];
        out.selectImage(disk.image);
        in.selectImage(disk.image);
        const Recognition found = recogniseDisk(out, table);
        const Recognition before = recogniseDisk(in, inTable);
        const std::string where = "image " + std::to_string(disk.image);
        if (found.table != TableRead::complete || found.kind.number != before.kind.number)
            return where + ": the file table does not read as before";
        FileEntry entries[maxFiles];
        FileEntry inEntries[maxFiles];
        const int count = listFiles(table, found.kind.letter, entries);
        const int inCount = listFiles(inTable, before.kind.letter, inEntries);
        size_t next = 0;
        if (found.kind.number == 0) {
            const ExpectedFile& prog = disk.files.at(next++);
            const std::string problem = compareFile(where + ", PROG", extractSoundDriver(out),
                                                    prog.handedIn ? prog.bytes : extractSoundDriver(in).bytes);
            if (!problem.empty())
                return problem;
        }
        if (static_cast<size_t>(count) + next != disk.files.size())
            return where + ": the file table lists " + std::to_string(count) + " files, not " +
                   std::to_string(disk.files.size() - next);
        for (int j = 0; j < count; ++j) {
            const ExpectedFile& file = disk.files[next + static_cast<size_t>(j)];
            if (file.name != entries[j].name)
                return where + ": lists " + entries[j].name + " where " + file.name + " was intended";
            std::optional<Bytes> wanted = file.bytes;
            if (!file.handedIn) {
                if (j >= inCount)
                    return where + ": " + file.name + " is not in IN's table";
                wanted = extractEntry(in, inEntries[j]).bytes;
            }
            const std::string problem = compareFile(where + ", " + file.name, extractEntry(out, entries[j]), wanted);
            if (!problem.empty())
                return problem;
        }
    }
    return "";
}

bool isTitleFileName(const std::string& name)
{
    if (name == soundDriverName)
        return true;
    return name.size() == 3 && name[0] >= 'A' && name[0] < 'A' + letterCount && name[1] >= '0' && name[1] <= '9' &&
           name[2] >= '0' && name[2] <= '9' && (name[1] - '0') * 10 + (name[2] - '0') < maxFiles;
}

Plan planRepack(D88File& in, Bytes inBytes, const HandedFiles& handed, const Options& options)
{
    Plan plan;
    plan.image = std::move(inBytes);
    Planner(in, handed, options, plan).run();
    return plan;
}

}  // namespace repack
