#include "Plan.h"

#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"
#include "Layout.h"

#include <map>
#include <set>

namespace repack {

namespace {

using namespace titledisk;

// A disk d88extract reaches, with what it writes of each file as it was
// before anything was patched: moved files are written from these copies.
struct Disk {
    int image;
    DiskKind kind;
    uint8_t table[tableSize];
    std::vector<FileEntry> files;
    std::vector<Extracted> extracted;
    Extracted soundDriver;

    bool system() const { return kind.number == 0; }
};

class Planner {
public:
    Planner(D88File& image, const HandedFiles& handed, const Options& options, Plan& plan)
        : image_(image), handed_(handed), options_(options), plan_(plan)
    {
    }

    void run()
    {
        plan_.imageCount = image_.imageCount();
        readDisks();
        sortHandedFiles();
        for (const Disk& disk : disks_)
            repackDisk(disk);
    }

private:
    Refusal& refuse(Reason reason, const Disk* disk, const std::string& file)
    {
        Refusal refusal;
        refusal.reason = reason;
        if (disk != nullptr) {
            refusal.image = disk->image;
            refusal.kind = disk->kind;
        }
        refusal.file = file;
        plan_.refusals.push_back(refusal);
        return plan_.refusals.back();
    }

    // The disks d88extract reaches: every image up to the first whose file
    // table does not read.
    void readDisks()
    {
        DiskView view;
        for (int i = 0; i < image_.imageCount(); ++i) {
            viewDisk(image_, i, view);
            if (!view.readable())
                break;
            Disk disk{i, view.found.kind, {}, {}, {}, {}};
            std::copy(std::begin(view.table), std::end(view.table), std::begin(disk.table));
            if (disk.system())
                disk.soundDriver = extract(image_, soundDriverRun());
            for (int j = 0; j < view.fileCount; ++j) {
                disk.files.push_back(view.files[j]);
                disk.extracted.push_back(extract(image_, fileRun(view.files[j])));
            }
            disks_.push_back(std::move(disk));
        }
    }

    // For every name, the last disk that lists it: its file is the one
    // d88extract leaves (index -1 for PROG).
    struct Lister {
        const Disk* disk;
        int index;
    };

    std::map<std::string, Lister> findListers() const
    {
        std::map<std::string, Lister> listers;
        for (const Disk& disk : disks_) {
            if (disk.system())
                listers[soundDriverName] = {&disk, -1};
            for (size_t j = 0; j < disk.files.size(); ++j)
                listers[disk.files[j].name] = {&disk, static_cast<int>(j)};
        }
        return listers;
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
            refuse(Reason::noSuchDisk, nullptr, name).kind = {letter - 'A', letter};
            return;
        }
        const Disk& disk = *carriers.back();
        refuse(Reason::notListed, &disk, name).listed =
            disk.files.empty() ? "no files" : std::string(disk.files.front().name) + ".." + disk.files.back().name;
    }

    void sortHandedFiles()
    {
        const std::map<std::string, Lister> listers = findListers();
        for (const auto& [name, bytes] : handed_) {
            const auto found = listers.find(name);
            if (found == listers.end()) {
                refuseUnknown(name);
                continue;
            }
            const Disk& disk = *found->second.disk;
            const int index = found->second.index;
            const Extracted& now = index < 0 ? disk.soundDriver : disk.extracted[static_cast<size_t>(index)];
            const bool same = now.bytes ? *now.bytes == bytes
                                        : bytes.empty() && index >= 0 && disk.files[static_cast<size_t>(index)].length == 0;
            if (same)
                continue;
            const std::vector<const Disk*> carriers = disksOfLetter(disk.kind.letter);
            if (carriers.size() > 1) {
                Refusal& refusal = refuse(Reason::severalDisks, &disk, name);
                for (const Disk* carrier : carriers)
                    refusal.images.push_back(carrier->image);
                continue;
            }
            changed_.insert(name);
        }
    }

    bool changed(const std::string& name) const { return changed_.count(name) > 0; }

    // Puts bytes into run; a missing or short sector is refused.
    bool put(const Disk& disk, const std::string& name, const FileRun& run, const Bytes& bytes)
    {
        D88File::WriteFault fault{};
        if (writeRun(image_, run, bytes.data(), static_cast<int32_t>(bytes.size()), fault))
            return true;
        Refusal& refusal = refuse(Reason::badSector, &disk, name);
        refusal.sector = fault.id;
        refusal.missing = fault.missing;
        return false;
    }

    // Puts a file at a file-area position, never over a table or the sound
    // driver. The write stops at the first sector it cannot use: a missing
    // or short one, or a reserved one.
    void putFile(const Disk& disk, const std::string& name, const Position& at, const Bytes& bytes)
    {
        const FileRun run{at.sectorId(), fileArea, at.offset(), static_cast<int32_t>(bytes.size())};
        const int reserved = firstReservedSector(disk.system(), at.address(), run.size);
        if (reserved < 0) {
            put(disk, name, run, bytes);
            return;
        }
        D88File::WriteFault fault{};
        if (reserved > 0 && !canWriteRun(image_, run, reserved * sectorSize - run.offset, fault)) {
            Refusal& refusal = refuse(Reason::badSector, &disk, name);
            refusal.sector = fault.id;
            refusal.missing = fault.missing;
            return;
        }
        refuse(Reason::reservedSector, &disk, name).sector = linearSector(at.address() / sectorSize + reserved);
    }

    // Puts a changed PROG in place, with the sector range d88extract reads it with.
    void repackSoundDriver(const Disk& disk, ExpectedDisk& expected, std::vector<ChangeItem>& items)
    {
        const bool isChanged = changed(soundDriverName);
        expected.files.push_back({soundDriverName, disk.soundDriver.bytes});
        if (!isChanged)
            return;
        const Bytes& bytes = handed_.at(soundDriverName);
        expected.files.back().bytes = bytes;
        if (bytes.size() != static_cast<size_t>(soundDriverSize)) {
            refuse(Reason::soundDriverSize, &disk, soundDriverName).bytes = static_cast<int64_t>(bytes.size());
            return;
        }
        put(disk, soundDriverName, soundDriverRun(), bytes);
        items.push_back({ChangeItem::changed, soundDriverName, soundDriverName});
    }

    // The new length of every file; false when one is refused.
    bool newLengths(const Disk& disk, std::vector<int32_t>& lengths)
    {
        for (const FileEntry& entry : disk.files) {
            int32_t length = entry.length;
            if (changed(entry.name)) {
                const size_t size = handed_.at(entry.name).size();
                if (size > static_cast<size_t>(extractionBufferSize)) {
                    refuse(Reason::longerThanADisk, &disk, entry.name).bytes = static_cast<int64_t>(size);
                    return false;
                }
                length = static_cast<int32_t>(size);
            }
            lengths.push_back(length);
        }
        return true;
    }

    bool hasRoom(const Disk& disk, const FileLayout& layout, int32_t roomEnd)
    {
        if (!layout.changes() || layout.dataEnd <= roomEnd)
            return true;
        Refusal& refusal = refuse(Reason::noRoom, &disk, disk.files[static_cast<size_t>(layout.firstChange)].name);
        refusal.bytes = layout.dataEnd - roomEnd;
        refusal.grow = options_.grow;
        return false;
    }

    // Writes every file that changed or moves at its position in table.
    void putFiles(const Disk& disk, const FileLayout& layout, const uint8_t (&table)[tableSize], ExpectedDisk& expected,
                  std::vector<ChangeItem>& items)
    {
        int movedFrom = -1;
        const auto closeMoved = [&](int upTo) {
            if (movedFrom < 0)
                return;
            items.push_back({ChangeItem::moved, disk.files[static_cast<size_t>(movedFrom)].name,
                             disk.files[static_cast<size_t>(upTo)].name});
            movedFrom = -1;
        };
        const int count = static_cast<int>(disk.files.size());
        for (int j = 0; j < count; ++j) {
            const FileEntry& entry = disk.files[static_cast<size_t>(j)];
            const Extracted& before = disk.extracted[static_cast<size_t>(j)];
            const bool moves = layout.starts[j] != positionAt(disk.table, j).address();
            const Position at = positionAt(table, j);
            ExpectedFile file{entry.name, before.bytes};
            if (changed(entry.name)) {
                closeMoved(j - 1);
                const Bytes& bytes = handed_.at(entry.name);
                const int64_t difference = static_cast<int64_t>(bytes.size()) - entry.length;
                items.push_back({difference == 0 ? ChangeItem::changed : ChangeItem::resized, entry.name, entry.name,
                                 difference});
                // A file of length 0 from a sector boundary is no file.
                file.bytes = bytes.empty() && at.offset() == 0 ? std::nullopt : std::optional<Bytes>(bytes);
                putFile(disk, entry.name, at, bytes);
            } else if (moves) {
                if (movedFrom < 0)
                    movedFrom = j;
                // An empty file has no bytes to move; where it now starts
                // decides whether d88extract writes it at all.
                if (entry.length == 0) {
                    file.bytes = at.offset() == 0 ? std::nullopt : std::optional<Bytes>(Bytes());
                    putFile(disk, entry.name, at, Bytes());
                } else if (!before.complete) {
                    refuse(Reason::incompleteMove, &disk, entry.name).missing = !before.bytes;
                    continue;
                } else {
                    putFile(disk, entry.name, at, *before.bytes);
                }
            } else {
                closeMoved(j - 1);
            }
            expected.files.push_back(file);
        }
        closeMoved(count - 1);
    }

    void repackDisk(const Disk& disk)
    {
        const size_t refusalsBefore = plan_.refusals.size();
        plan_.expected.push_back({disk.image, disk.kind.number, {}});
        ExpectedDisk& expected = plan_.expected.back();
        std::vector<ChangeItem> items;
        image_.selectImage(disk.image);
        if (disk.system())
            repackSoundDriver(disk, expected, items);

        std::vector<int32_t> lengths;
        if (!newLengths(disk, lengths))
            return;
        FileLayout layout;
        layOutFiles(disk.table, static_cast<int>(disk.files.size()), lengths.data(), layout);
        const int32_t roomEnd = layout.oldLastEnd + (options_.grow ? growRoom(image_, disk.system(), layout.oldLastEnd) : 0);
        if (!hasRoom(disk, layout, roomEnd))
            return;
        uint8_t table[tableSize];
        const int offTheDisk = encodeTable(disk.table, layout, table);
        if (offTheDisk >= 0) {
            refuse(Reason::positionOffTheDisk, &disk, disk.files[static_cast<size_t>(offTheDisk - 1)].name);
            return;
        }
        putFiles(disk, layout, table, expected, items);
        if (layout.changes()) {
            const SectorId& at = disk.system() ? systemTable : firstTable;
            put(disk, "the file table", {at, systemArea, 0, tableSize}, Bytes(table, table + tableSize));
        }

        if (plan_.refusals.size() > refusalsBefore || items.empty())
            return;
        plan_.changes.push_back({disk.image, disk.kind, items, roomEnd - layout.dataEnd});
    }

    D88File& image_;
    const HandedFiles& handed_;
    const Options& options_;
    Plan& plan_;
    std::vector<Disk> disks_;
    std::set<std::string> changed_;  // handed names whose bytes differ from what d88extract writes
};

}  // namespace

Plan planRepack(D88File& image, const HandedFiles& handed, const Options& options)
{
    Plan plan;
    Planner(image, handed, options, plan).run();
    return plan;
}

}  // namespace repack
