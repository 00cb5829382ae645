#include "DiskRepack.h"

#include "D88File.h"
#include "Extracted.h"
#include "Layout.h"

#include <optional>
#include <utility>

namespace repack {

namespace {

using namespace titledisk;

class DiskRepacker {
public:
    DiskRepacker(D88File& image, const Disk& disk, const HandedFiles& handed, const std::set<std::string>& changed,
                 const Options& options, Plan& plan)
        : image_(image), disk_(disk), handed_(handed), changed_(changed), options_(options), plan_(plan)
    {
    }

    void run()
    {
        const size_t refusalsBefore = plan_.refusals.size();
        plan_.expected.push_back({disk_.image, disk_.kind, {}, -1});
        // PROG and every file listed: grown once, not in steps.
        expected().files.reserve(disk_.files.size() + 1);
        image_.selectImage(disk_.image);
        if (disk_.system())
            repackSoundDriver();
        if (!disk_.held())
            return;

        std::vector<int32_t> lengths;
        if (!newLengths(lengths))
            return;
        FileLayout layout;
        layOutFiles(disk_.table, static_cast<int>(disk_.files.size()), lengths.data(), layout);
        if (!hasRoom(layout))
            return;
        uint8_t table[tableSize];
        const int offTheDisk = encodeTable(disk_.table, layout, table);
        if (offTheDisk >= 0) {
            refuse(Reason::positionOffTheDisk, disk_.files[static_cast<size_t>(offTheDisk - 1)].name);
            return;
        }
        putFiles(layout, table);
        if (layout.changes()) {
            const SectorId& at = disk_.system() ? systemTable : firstTable;
            expected().tableWrite = put("the file table", {at, systemArea, 0, tableSize}, keep(Bytes(table, table + tableSize)));
        }
        if (plan_.refusals.size() == refusalsBefore && !items_.empty())
            plan_.changes.push_back({disk_.image, disk_.kind, items_, roomEnd(layout) - layout.dataEnd});
    }

private:
    Refusal& refuse(Reason reason, const std::string& file)
    {
        plan_.refusals.push_back(refusal(reason, &disk_, file));
        return plan_.refusals.back();
    }

    void refuseSector(const std::string& file, const D88File::WriteFault& fault)
    {
        Refusal& made = refuse(Reason::badSector, file);
        made.sector = fault.id;
        made.missing = fault.missing;
    }

    bool changed(const std::string& name) const { return changed_.count(name) > 0; }

    static WriteBytes viewOf(const Bytes& bytes) { return {bytes.data(), bytes.size(), std::nullopt}; }
    // Bytes that are no handed file's, kept by the plan for its write.
    WriteBytes keep(Bytes bytes)
    {
        plan_.kept.push_back(std::move(bytes));
        return viewOf(plan_.kept.back());
    }
    ExpectedDisk& expected() { return plan_.expected.back(); }

    // Plans to put bytes into run, and returns the write's index; a missing
    // or short sector is refused (-1).
    int put(const std::string& name, const FileRun& run, WriteBytes bytes)
    {
        D88File::WriteFault fault{};
        if (!canWriteRun(image_, run, static_cast<int32_t>(bytes.size), fault)) {
            refuseSector(name, fault);
            return -1;
        }
        plan_.writes.push_back({disk_.image, disk_.kind, name, run, bytes});
        return static_cast<int>(plan_.writes.size()) - 1;
    }

    // Plans to put a file at a file-area position, never over a table or
    // the sound driver; -1 when refused. The write would stop at the first
    // sector it cannot use: a missing or short one, or a reserved one.
    int putFile(const std::string& name, const Position& at, WriteBytes bytes)
    {
        const FileRun run{at.sectorId(), fileArea, at.offset(), static_cast<int32_t>(bytes.size)};
        const int reserved = firstReservedSector(disk_.system(), at.address(), run.size);
        if (reserved < 0)
            return put(name, run, bytes);
        D88File::WriteFault fault{};
        if (reserved > 0 && !canWriteRun(image_, run, reserved * sectorSize - run.offset, fault))
            refuseSector(name, fault);
        else
            refuse(Reason::reservedSector, name).sector = linearSector(at.address() / sectorSize + reserved);
        return -1;
    }

    // Puts a changed PROG in place, with the sector range d88extract reads it with.
    void repackSoundDriver()
    {
        expected().files.push_back({soundDriverName, soundDriverRun()});
        if (!changed(soundDriverName))
            return;
        const Bytes& bytes = handed_.at(soundDriverName);
        if (bytes.size() != static_cast<size_t>(soundDriverSize)) {
            refuse(Reason::soundDriverSize, soundDriverName).bytes = static_cast<int64_t>(bytes.size());
            return;
        }
        expected().files.back().write = put(soundDriverName, soundDriverRun(), viewOf(bytes));
        items_.push_back({ChangeItem::changed, soundDriverName, soundDriverName});
    }

    // The new length of every file; false when one is refused.
    bool newLengths(std::vector<int32_t>& lengths)
    {
        for (const FileEntry& entry : disk_.files) {
            int32_t length = entry.length;
            if (changed(entry.name)) {
                const size_t size = handed_.at(entry.name).size();
                if (size > static_cast<size_t>(extractionBufferSize)) {
                    refuse(Reason::longerThanADisk, entry.name).bytes = static_cast<int64_t>(size);
                    return false;
                }
                length = static_cast<int32_t>(size);
            }
            lengths.push_back(length);
        }
        return true;
    }

    // Where the room for the files ends: the old last file's end, with
    // --grow also the filler sectors after it. Only a disk that changes
    // needs it, and looking for filler reads every sector after the files.
    int32_t roomEnd(const FileLayout& layout)
    {
        if (!roomEnd_)
            roomEnd_ = layout.oldLastEnd + (options_.grow ? growRoom(image_, disk_.system(), layout.oldLastEnd) : 0);
        return *roomEnd_;
    }

    bool hasRoom(const FileLayout& layout)
    {
        if (!layout.changes() || layout.dataEnd <= roomEnd(layout))
            return true;
        Refusal& made = refuse(Reason::noRoom, disk_.files[static_cast<size_t>(layout.firstChange)].name);
        made.bytes = layout.dataEnd - roomEnd(layout);
        made.grow = options_.grow;
        return false;
    }

    // Ends the run of moved files that started at movedFrom_ with file upTo.
    void closeMoved(int upTo)
    {
        if (movedFrom_ < 0)
            return;
        items_.push_back({ChangeItem::moved, disk_.files[static_cast<size_t>(movedFrom_)].name,
                          disk_.files[static_cast<size_t>(upTo)].name});
        movedFrom_ = -1;
    }

    // Plans the writes of every file that changed or moves, at its position
    // in table.
    void putFiles(const FileLayout& layout, const uint8_t (&table)[tableSize])
    {
        const int count = static_cast<int>(disk_.files.size());
        for (int j = 0; j < count; ++j) {
            const FileEntry& entry = disk_.files[static_cast<size_t>(j)];
            const int32_t oldStart = positionAt(disk_.table, j).address();
            const bool moves = layout.starts[j] != oldStart;
            const Position at = positionAt(table, j);
            ExpectedFile file{entry.name, fileRun(entry)};
            if (changed(entry.name)) {
                closeMoved(j - 1);
                const Bytes& bytes = handed_.at(entry.name);
                const int64_t difference = static_cast<int64_t>(bytes.size()) - entry.length;
                items_.push_back({difference == 0 ? ChangeItem::changed : ChangeItem::resized, entry.name, entry.name,
                                  difference});
                // A file of length 0 from a sector boundary is no file.
                file.noFile = bytes.empty() && at.offset() == 0;
                file.write = putFile(entry.name, at, viewOf(bytes));
                file.run = file.write >= 0 ? plan_.writes[static_cast<size_t>(file.write)].run : file.run;
            } else if (moves) {
                if (movedFrom_ < 0)
                    movedFrom_ = j;
                // An empty file has no bytes to move; where it now starts
                // decides whether d88extract writes it at all.
                WriteBytes bytes{nullptr, 0, std::nullopt};
                if (entry.length > 0) {
                    const ExtractedView before = extractInPlace(image_, fileRun(entry));
                    if (!before.complete) {
                        refuse(Reason::incompleteMove, entry.name).missing = before.bytes == nullptr;
                        continue;
                    }
                    file.digest = digestOf(before);
                    bytes = {nullptr, before.size, Move{fileRun(entry), layout.starts[j] > oldStart}};
                }
                file.noFile = entry.length == 0 && at.offset() == 0;
                file.write = putFile(entry.name, at, bytes);
                file.run = file.write >= 0 ? plan_.writes[static_cast<size_t>(file.write)].run : file.run;
            } else {
                closeMoved(j - 1);
            }
            expected().files.push_back(file);
        }
        closeMoved(count - 1);
    }

    D88File& image_;
    const Disk& disk_;
    const HandedFiles& handed_;
    const std::set<std::string>& changed_;
    const Options& options_;
    Plan& plan_;
    std::vector<ChangeItem> items_;
    int movedFrom_ = -1;
    std::optional<int32_t> roomEnd_;
};

}  // namespace

void repackDisk(D88File& image, const Disk& disk, const HandedFiles& handed, const std::set<std::string>& changed,
                const Options& options, Plan& plan)
{
    DiskRepacker(image, disk, handed, changed, options, plan).run();
}

}  // namespace repack
