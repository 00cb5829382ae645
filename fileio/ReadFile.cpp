/*
 * Reads a file whole into one of several kinds of buffer. The public functions all lead to
 * readInto, which opens the file, takes its size from the open descriptor, tests that against the
 * limit, makes room and only then reads. Memory is thus asked for only when the file is within the
 * limit, and a file whose length changes during the read fails.
 */
#include "ReadFile.h"

#include "System.h"
#include "SystemReason.h"

#include <cerrno>

namespace fileio {

namespace {

// Room for size bytes in the destination; false when there is none.
bool makeRoom(FileBytes& bytes, size_t size)
{
    return bytes.allocate(size);
}

template <typename Allocator>
bool makeRoom(std::vector<uint8_t, Allocator>& bytes, size_t size)
{
    bytes.resize(size);
    return true;
}

// The file's size bytes, and then the end of the file: a file that is
// longer now than its size said is not taken as whole.
bool readToTheEnd(int file, uint8_t* into, size_t size, std::string& reason)
{
    uint8_t beyond = 0;
    // got has to be exactly size: for a size of 100, both 99 and 101 end as a changed size.
    const long long got = sys::readWithOneMore(file, into, size, beyond);
    if (got < 0)
        reason = systemReason();
    else if (got != static_cast<long long>(size))
        reason = "its size changed while it was read";
    else
        return true;
    return false;
}

template <typename Destination>
ReadResult readInto(int folderFd, const char* name, const char* path, uint64_t limit, Destination& bytes,
                    uint64_t& size, std::string& reason)
{
    const int file = sys::openOrSay(folderFd, name, path, reason);
    if (file < 0)
        return ReadResult::failed;
    size_t known = 0;
    // Starts as failed, so a branch below that only sets reason needs to do no more.
    ReadResult result = ReadResult::failed;
    if (!sys::regularFileSize(file, known)) {
        reason = systemReason();
    } else {
        // Set before the limit is tested, so that the caller also learns the size of a file that
        // is refused.
        size = known;
        if (known > limit)
            result = ReadResult::tooLarge;
        else if (!makeRoom(bytes, known))
            reason = systemReason(ENOMEM);
        else if (readToTheEnd(file, bytes.data(), known, reason))
            result = ReadResult::whole;
    }
    // Closed only after reason is filled, since closing may change the system error it is made
    // from.
    sys::closeFile(file);
    return result;
}

}  // namespace

ReadResult readWholeFile(const char* path, uint64_t limit, FileBytes& bytes, uint64_t& size, std::string& reason)
{
    // There is no listed folder here, hence -1, and path serves both to open the file and to name
    // it in reason.
    return readInto(-1, path, path, limit, bytes, size, reason);
}

ReadResult readWholeFile(const char* path, uint64_t limit, std::vector<uint8_t>& bytes, uint64_t& size,
                         std::string& reason)
{
    return readInto(-1, path, path, limit, bytes, size, reason);
}

ReadResult readWholeFile(const char* path, uint64_t limit, FreshBytes& bytes, uint64_t& size, std::string& reason)
{
    return readInto(-1, path, path, limit, bytes, size, reason);
}

ReadResult readListedFile(int folderFd, const char* name, const char* path, uint64_t limit, std::vector<uint8_t>& bytes,
                          uint64_t& size, std::string& reason)
{
    return readInto(folderFd, name, path, limit, bytes, size, reason);
}

}  // namespace fileio
