// Reader for D88 disk image files: a file of one or more disk images stored
// back to back, each a 688-byte header (name, media type, disk size and a
// table of 164 track offsets) followed by its tracks of sector records. It
// reads either a file or bytes already in memory, with the same lookups;
// over writable bytes it also writes sectors in place.
//
// The reader writes no messages and allocates nothing. Every failure is a
// false result, 0, or a byte count below the one asked for.
#ifndef D88EXTRACT_DISKIMAGE_D88FILE_H
#define D88EXTRACT_DISKIMAGE_D88FILE_H

#include <cstdint>
#include <cstdio>

class D88File {
public:
    static constexpr int maxImages = 64;
    static constexpr int trackCount = 164;    // track index = cylinder * 2 + side
    static constexpr int headerSize = 688;    // 0x20 + 164 * 4
    static constexpr int recordHeaderSize = 16;
    // Offsets are signed 32-bit values: no image starts beyond, and no byte
    // past it is ever read.
    static constexpr uint64_t maxFileSize = 0x7FFFFFFF;

    D88File() = default;
    ~D88File();
    D88File(const D88File&) = delete;
    D88File& operator=(const D88File&) = delete;

    // Opens path for binary reading and finds its image slots. If another
    // file is open, it is closed once the new one has opened; a path that
    // cannot be opened, or that names no seekable file (a folder, a pipe),
    // leaves everything as it was, with errno telling why. With no path
    // (nullptr) this is close() and returns true. The path is as the C
    // library's fopen takes it: on Windows text of the ANSI code page, so
    // the tools open through their file layer and openStream instead.
    bool open(const char* path);
    // The same over a file already opened for binary reading (by any name,
    // in the system's own form), which the reader takes over and closes; a
    // null file is one that could not be opened.
    bool openStream(std::FILE* opened);
    // Opens on size bytes the caller owns and keeps unchanged and in place
    // until close() or the next open; nothing is copied, so this cannot
    // fail. Over writable bytes writeSectors patches them. Bytes beyond the
    // first 2 GiB hold nothing, as in a file. With size 0, bytes may be
    // null: nothing is ever read through it.
    void openBytes(const uint8_t* bytes, size_t size);
    void openWritable(uint8_t* bytes, size_t size);
    void close();

    int imageCount() const { return imageCount_; }
    // Whether a whole image header follows the last of maxImages images:
    // the file holds more images than are read.
    bool imagesBeyondRead() const { return imagesBeyondRead_; }
    bool selectImage(int index);
    const char* diskName() const { return diskName_; }
    int mediaType() const { return mediaType_; }

    // For tools that inspect a D88 file: the file offset of a slot's header
    // (-1 outside 0..imageCount() - 1), the current image's disk-size field
    // and write-protect byte (-1 when none is selected), and the size of the
    // open file or bytes (-1 when none is open or it cannot be told).
    int32_t imageOffset(int slot) const;
    int32_t diskSize() const { return diskSize_; }
    // The current image's track table entry for the track index (0..163),
    // relative to the image's start, as stored; 0 when none is selected.
    int32_t trackOffset(int track) const
    {
        return imageBase_ >= 0 && track >= 0 && track < trackCount ? trackOffsets_[track] : 0;
    }
    int writeProtect() const { return writeProtect_; }
    int64_t fileSize();
    // Copies at most length bytes of the open file or bytes from position on
    // into dest, as they are (within the first 2 GiB, as every read);
    // returns the bytes that arrived. For tools that hash the file itself.
    int32_t readBytes(int64_t position, uint8_t* dest, int32_t length)
    {
        return position >= 0 && length > 0 ? readAt(position, dest, length) : 0;
    }

    // Sector numbers with which a run starts each new track and after which
    // it leaves one.
    void setSectorRange(int first, int last);

    // A sector of a run: track index and ID.
    struct SectorId {
        int track, c, h, r, n;
    };
    // The sector that follows id in a run read with the current sector
    // range: the next sector number, or after the last one the first sector
    // of the next track (side 0 goes on at side 1, side 1 at side 0 of the
    // next cylinder).
    SectorId nextInRun(SectorId id) const;

    // Where the data of the record that readSector matches for sector
    // (c, h, r, n) of the track lies: its offset in the file and the data
    // length its header gives (the file may end before that). False when
    // no record matches. Tools that patch an image's bytes use this, so
    // that they write exactly where the reader reads.
    struct SectorPlace {
        int64_t fileOffset;
        int32_t length;
    };
    bool findSector(int track, int c, int h, int r, int n, SectorPlace& place);

    // Copies at most maxLength bytes of the data of sector (c, h, r, n) of
    // the track into dest; returns the number of bytes that arrived, 0 when
    // the sector is not found.
    int32_t readSector(int track, int c, int h, int r, int n, uint8_t* dest, int32_t maxLength);

    // Reads length bytes of consecutive sectors of 128 << n bytes, starting
    // at sector (c, h, r, n) of the track and stepping through sector
    // numbers, sides and cylinders. Returns the bytes delivered; a missing or
    // short sector ends the run and is not counted.
    int32_t readSectors(int track, int c, int h, int r, int n, uint8_t* dest, int32_t length);

    // What a run read looks at, over bytes in memory: the position of every
    // record header it walks through (16 bytes, fewer at the end of the
    // bytes) and, for every sector it copies from, where that data lies and
    // where in the run it lands. Returns what readSectors would. Each
    // lookup walks its track from the first record, but a header the run
    // has reported on the walk it is on is not reported again (a walk the
    // run comes back to after another one is reported anew).
    struct RunTrace {
        void (*header)(void* context, int64_t position);
        void (*data)(void* context, int64_t position, int32_t length, int32_t runOffset);
        void* context;
    };
    int32_t traceSectors(SectorId start, int32_t length, const RunTrace& trace);
    // readSectors and traceSectors in one walk: the run's bytes arrive in
    // dest as readSectors delivers them, and trace hears what
    // traceSectors reports (bytes in memory only: otherwise nothing is
    // read and 0 returned, as traceSectors does).
    int32_t readTracedSectors(SectorId start, uint8_t* dest, int32_t length, const RunTrace& trace);

    // Writes the ID (C, H, R, N) of each sector record of the track as 4
    // bytes into out, no more than length bytes; returns the bytes written.
    int32_t readTrackIds(int track, uint8_t* out, int32_t length);

    // The write direction of readSectors, over writable bytes: puts length
    // bytes of src into consecutive sectors from start on, from byte offset
    // (below 128 << n) of the first one, stepping as a run read does. Every
    // sector that receives bytes, and the first one of a run that starts
    // inside it, must be found and hold its whole 128 << n bytes; unless all
    // of them do, nothing is written and fault tells the first that does not.
    struct WriteFault {
        int sectorsBefore;  // the sector's place in the run, 0 the first
        SectorId id;
        bool missing;       // no record matches (else its data is short)
    };
    bool writeSectors(SectorId start, int32_t offset, const uint8_t* src, int32_t length, WriteFault& fault);
    // Whether writeSectors would write length bytes there; writes nothing.
    bool canWriteSectors(SectorId start, int32_t offset, int32_t length, WriteFault& fault);

    // The in-memory copy of the file around the current track: a window of
    // trackCopyCapacity bytes from a track's start, kept while the tracks
    // read next start inside it with at least trackCopyReserve bytes after
    // them (every track of the usual disk formats is shorter). Records
    // beyond the window are read from the file.
    static constexpr int32_t trackCopyCapacity = 65536;
    static constexpr int32_t trackCopyReserve = 16384;

private:
    // 128 << 23 is the largest sector length a signed 32-bit count holds.
    static constexpr int maxSizeCode = 23;

    bool isOpen() const { return file_ != nullptr || inMemory_; }
    void scanImages();
    bool walkRun(SectorId start, int32_t offset, const uint8_t* src, int32_t length, bool write, WriteFault& fault);
    bool findRecord(const SectorId& id, SectorPlace& place, const RunTrace* trace);
    int32_t runSectors(SectorId start, uint8_t* dest, int32_t length, const RunTrace* trace);
    bool trackStart(int track, int64_t& position);
    void loadTrackCopy(int64_t position);
    int32_t readAt(int64_t position, uint8_t* dest, int32_t length);
    // The record header at position, in place or read into copy; nullptr
    // where the file ends before its last byte.
    const uint8_t* recordHeader(int64_t position, uint8_t (&copy)[recordHeaderSize]);
    int32_t readFromFile(int64_t position, uint8_t* dest, int32_t length);

    // Field names carry a trailing underscore so that the accessors can use
    // the plain names.
    std::FILE* file_ = nullptr;
    bool inMemory_ = false;       // reading the caller's bytes, not a file
    int64_t bytesSize_ = 0;       // how many there are
    uint8_t* writable_ = nullptr; // those bytes, when they may be written
    int32_t imageCount_ = 0;
    bool imagesBeyondRead_ = false;
    int32_t firstSector_ = 1;
    int32_t lastSector_ = 16;
    int32_t imageOffsets_[maxImages] = {};
    int32_t diskSize_ = 0;
    int32_t imageBase_ = 0;
    int32_t trackOffsets_[trackCount] = {};
    int32_t mediaType_ = -1;
    char diskName_[17] = {};
    int32_t writeProtect_ = -1;
    // The image whose header the fields above hold (-1: none). Selecting it
    // again reads nothing: its header bytes change only by a sector write,
    // which clears this, or when other bytes are opened.
    int32_t selected_ = -1;

    // Every read walks its track from the first record. The walks run over
    // a window of the bytes: for a file, this copy of them, loaded with one
    // read when a call needs a track it does not hold; in memory, all of
    // them. Nothing reads the copy beyond copyLength_, so it is not cleared
    // first (64 KiB for every reader made, even over bytes in memory).
    uint8_t trackCopy_[trackCopyCapacity];
    const uint8_t* window_ = trackCopy_;
    int64_t copyStart_ = -1;      // file offset of window_[0]; -1: no window
    int32_t copyLength_ = 0;
    bool copyReachesEnd_ = false; // the file ends at copyStart_ + copyLength_

    // The records the last walks of a few tracks passed, from their first
    // on: a run looks up sector after sector of the same track, and each
    // lookup walks from the first record again, so the headers already
    // passed are not read and decoded anew; a file's tracks are often walked
    // again soon (a file traced, then read; a write checked, then made). A
    // walk depends on nothing but the bytes from the track's start, so this
    // holds until other bytes are opened; a sector write never lands on a
    // header of the walk that found the sector (see walkRun), and forgets
    // the other walks.
    static constexpr int walkMemory = 64;      // records of each walk
    static constexpr int walksRemembered = 4;
    enum WalkEnd : uint8_t { walkGoesOn, walkEndsAfter, walkEndsBefore };
    struct WalkedRecord {
        int64_t header;  // where its header starts
        uint32_t id;     // C, H, R and N, a byte each
        int32_t length;  // its data length
        WalkEnd end;     // after: its count ends the walk; before: no whole header or a count of 0
    };
    struct Walk {
        int64_t start = -1;          // the track start; -1: none
        uint32_t count = 0;          // of records
        uint32_t distinctIds = 0;    // the first records, whose IDs differ from each other's
        uint32_t lastFound = ~0u;    // the record found last; ~0: none
        uint64_t ids = 0;            // a bit for the ID of each record (see idBit)
        uint32_t lastUse = 0;
        WalkedRecord records[walkMemory];  // the first count hold records

        void forget()
        {
            start = -1;
            count = distinctIds = 0;
            lastFound = ~0u;
            ids = 0;
        }
        void remember(const WalkedRecord& record);
    };
    Walk& walkFrom(int64_t start);
    void forgetWalks(const Walk* but = nullptr);
    Walk walks_[walksRemembered];
    Walk* lastWalk_ = nullptr;  // the walk of the last lookup
    uint32_t walkUses_ = 0;
    // Within one traced run: the first records of the walk from
    // reportedStart_ whose headers the trace has had.
    int64_t reportedStart_ = -1;
    uint32_t reportedCount_ = 0;
};

#endif
