#include "Repack.h"

#include "D88File.h"
#include "FileTable.h"
#include "Layout.h"

#include <algorithm>
#include <cstdio>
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

std::string kindName(const DiskKind& kind)
{
    std::string name = kind.number == 0 ? "system disk" : "data disk " + std::to_string(kind.number);
    return name + " (" + kind.letter + ")";
}

std::string diskName(const Disk& disk)
{
    return "image " + std::to_string(disk.image) + ", " + kindName(disk.kind);
}

// The handed files, sorted by what they do to IN.
struct Sorting {
    std::set<std::string> changed;        // names whose bytes differ from what d88extract writes
};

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
        for (Disk& disk : disks_)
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
        plan_.imagesReached = static_cast<int>(disks_.size());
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
            refuse(name + ": no " + kindName(kind).substr(0, kindName(kind).find(" (")) +
                   " among the images d88extract reaches");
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

    void repackDisk(Disk& disk)
    {
        const int refusalsBefore = static_cast<int>(plan_.refusals.size());
        in_.selectImage(disk.image);
        ExpectedDisk expected{disk.image, {}};
        std::vector<std::string> items;

        if (disk.system()) {
            const auto handed = handed_.find(soundDriverName);
            const bool changed = changed_.count(soundDriverName) > 0;
            expected.files.push_back({soundDriverName, changed, std::nullopt});
            if (changed) {
                if (handed->second.size() != static_cast<size_t>(soundDriverSize)) {
                    refuse(diskName(disk) + ": PROG: " + byteCount(static_cast<int64_t>(handed->second.size())) +
                           "; the sound driver area holds exactly 16,384");
                } else {
                    in_.setSectorRange(systemFirstSector, systemLastSector);
                    putRun(disk, soundDriverName, {soundDriver.track, soundDriver.c, soundDriver.h, soundDriver.r, soundDriver.n},
                           0, handed->second, true);
                    items.push_back("PROG changed");
                }
                expected.files.back().bytes = handed->second;
            }
        }

        const int count = static_cast<int>(disk.files.size());
        std::vector<int32_t> lengths(static_cast<size_t>(count));
        int firstChange = count;
        for (int j = 0; j < count; ++j) {
            const DiskFile& file = disk.files[static_cast<size_t>(j)];
            const auto handed = handed_.find(file.entry.name);
            const bool changed = changed_.count(file.entry.name) > 0;
            lengths[static_cast<size_t>(j)] = changed ? static_cast<int32_t>(std::min<size_t>(handed->second.size(), extractionBufferSize + 1))
                                                      : file.entry.length;
            if (changed && handed->second.size() > static_cast<size_t>(extractionBufferSize))
                refuse(diskName(disk) + ": " + file.entry.name + ": " +
                       byteCount(static_cast<int64_t>(handed->second.size())) + ", more than a whole disk (368,640)");
            if (lengths[static_cast<size_t>(j)] != file.entry.length && firstChange == count)
                firstChange = j;
        }
        plan_.expected.push_back(expected);
        ExpectedDisk& expectedFiles = plan_.expected.back();
        if (static_cast<int>(plan_.refusals.size()) > refusalsBefore)
            return;

        // New start addresses: files up to the first length change stay, each
        // later one starts where the one before it now ends.
        std::vector<int32_t> starts(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j)
            starts[static_cast<size_t>(j)] = j <= firstChange
                ? disk.files[static_cast<size_t>(j)].start
                : endPositionAddress(starts[static_cast<size_t>(j) - 1], lengths[static_cast<size_t>(j) - 1]);
        const int32_t lastEnd = disk.lastEnd();
        const int32_t newLastEnd = firstChange < count
            ? endPositionAddress(starts.back(), lengths.back()) : lastEnd;
        const int32_t roomEnd = lastEnd + (options_.grow ? growRoom(in_, disk.system(), lastEnd) : 0);
        const int32_t dataEnd = count > 0 ? starts.back() + lengths.back() : lastEnd;
        if (firstChange < count && dataEnd > roomEnd) {
            refuse(diskName(disk) + ": " + disk.files[static_cast<size_t>(firstChange)].entry.name +
                   ": no room: the files from it on need " + byteCount(dataEnd - roomEnd) + " more than the disk has" +
                   (options_.grow ? "" : " (--grow adds the unused sectors after the last file)"));
            return;
        }

        // The table: positions 0..count, those whose address did not change
        // keeping their bytes.
        uint8_t table[tableSize];
        std::copy(std::begin(disk.table), std::end(disk.table), std::begin(table));
        for (int j = firstChange + 1; j <= count; ++j) {
            const int32_t address = j < count ? starts[static_cast<size_t>(j)] : newLastEnd;
            if (address == positionAddress(disk.table, j))
                continue;
            uint8_t position[positionSize];
            if (!encodePosition(address, position)) {
                refuse(diskName(disk) + ": " + (j < count ? disk.files[static_cast<size_t>(j)].entry.name : "the last file") +
                       ": no room: a file table position would fall on track index 80 or beyond");
                return;
            }
            std::copy(std::begin(position), std::end(position), table + positionSize * j);
        }
        // A list that ended at a negative length could come to list a file
        // that is not there once its last position moves.
        if (newLastEnd != lastEnd && count + 1 <= maxFiles &&
            trackIndex(disk.table[positionSize * (count + 1)]) < fileAreaTracks)
            std::fill_n(table + positionSize * (count + 1), positionSize, 0xFF);

        in_.setSectorRange(fileAreaFirstSector, fileAreaLastSector);
        int movedFrom = -1;
        const auto closeMoved = [&](int upTo) {
            if (movedFrom < 0)
                return;
            const std::string first = disk.files[static_cast<size_t>(movedFrom)].entry.name;
            const std::string last = disk.files[static_cast<size_t>(upTo)].entry.name;
            items.push_back((movedFrom == upTo ? first : first + ".." + last) + " moved");
            movedFrom = -1;
        };
        for (int j = 0; j < count; ++j) {
            const DiskFile& file = disk.files[static_cast<size_t>(j)];
            const bool changed = changed_.count(file.entry.name) > 0;
            const bool moves = starts[static_cast<size_t>(j)] != file.start;
            ExpectedFile expectedFile{file.entry.name, changed, std::nullopt};
            const uint8_t* position = table + positionSize * j;
            if (changed) {
                closeMoved(j - 1);
                const Bytes& bytes = handed_.at(file.entry.name);
                const int32_t difference = static_cast<int32_t>(bytes.size()) - file.entry.length;
                items.push_back(std::string(file.entry.name) + " " +
                                (difference == 0 ? "changed" : byteCount(difference, true)));
                if (!(bytes.empty() && position[2] == 0))
                    expectedFile.bytes = bytes;
                const int track = trackIndex(position[0]);
                putRun(disk, file.entry.name, {track, track / 2, track % 2, position[1], tableSizeCode}, position[2], bytes, false);
            } else if (moves) {
                if (movedFrom < 0)
                    movedFrom = j;
                // An empty file has no bytes to move; where it now starts
                // decides whether d88extract writes it at all.
                const Extracted now = file.entry.length == 0 ? Extracted{Bytes(), true} : extractEntry(in_, file.entry);
                if (!now.complete) {
                    refuse(diskName(disk) + ": " + file.entry.name + ": must move, but the disk does not deliver it in full (" +
                           (now.bytes ? "short" : "unreadable") + "), so its bytes cannot be moved");
                    continue;
                }
                if (file.entry.length == 0) {
                    expectedFile.handedIn = true;
                    if (position[2] != 0)
                        expectedFile.bytes = Bytes();
                }
                const int track = trackIndex(position[0]);
                putRun(disk, file.entry.name, {track, track / 2, track % 2, position[1], tableSizeCode}, position[2],
                       *now.bytes, false);
            } else {
                closeMoved(j - 1);
            }
            expectedFiles.files.push_back(expectedFile);
        }
        closeMoved(count - 1);
        if (firstChange < count)
            putTable(disk, table);

        if (static_cast<int>(plan_.refusals.size()) > refusalsBefore || items.empty())
            return;
        std::string line = diskName(disk) + ": ";
        for (size_t i = 0; i < items.size(); ++i)
            line += (i == 0 ? "" : ", ") + items[i];
        line += "; " + byteCount(roomEnd - dataEnd) + " of room left";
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
    std::set<std::string> changed_;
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
