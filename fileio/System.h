// The file layer's own calls into the operating system, as each system
// names them: SystemPosix.cpp and SystemWin32.cpp. Only the layer's files
// include this; everything above it goes through the layer's headers.
#ifndef D88EXTRACT_FILEIO_SYSTEM_H
#define D88EXTRACT_FILEIO_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fileio::sys {

// The characters that end a path's folder part ("/", and on Windows also
// "\" and a drive's ":").
extern const char pathSeparators[];

// What starts a temporary name beside its target: "~" on Windows, where a
// dot file is not hidden, "." elsewhere.
extern const char temporaryMark[];

// The number of this process.
unsigned long processId();

// A read or write moves at most 1 GiB at once: Windows counts in unsigned
// int, Linux stops short of 2 GiB.
constexpr size_t largestTransfer = size_t(1) << 30;

// Opens path for reading without waiting (a FIFO would wait for a writer).
// What it opened is for the caller to look at (regularFileSize) before it
// reads; a regular file reads as it would had it been opened plainly. An
// entry of a folder being listed as folderFd (see listFolder) is found from
// there by its name, rather than by its whole path again; folderFd -1
// opens path.
int openForReading(int folderFd, const char* name, const char* path);
long long readSome(int file, uint8_t* into, size_t length);
long long writeSome(int file, const uint8_t* from, size_t length);
int closeFile(int file);

// What a folder's entry is, as the listing says: unsure where it does not
// say (a link, a file system that gives no kinds, and always on Windows).
enum class EntryKind { file, folder, other, unsure };
enum class Listing { whole, stopped, failed };

// Hands visit each entry of folder but "." and "..", its name in UTF-8
// and the listing's own descriptor of the folder (-1 on Windows), until
// visit returns false (stopped); failed, with errno set, where the folder
// cannot be read.
Listing listFolder(const char* folder,
                   const std::function<bool(const char* name, EntryKind kind, int folderFd)>& visit);

// What path is after its links; false, with errno set, where it cannot be
// looked at.
bool kindAfterLinks(const char* path, EntryKind& kind);

// The file's size; false, with errno set, when it is no regular file.
bool regularFileSize(int file, size_t& size);

// Reads until length bytes have come or the file ends, and asks with the
// last of them for the byte after them, which only a file longer than
// length has: the bytes that came, length + 1 when it is longer (that byte
// in beyond), -1 on a failure. On POSIX that byte comes in the same call
// (readv), and a read that stops exactly at length is the file's end, for a
// regular file's read stops short nowhere else; on Windows it is read after.
long long readWithOneMore(int file, uint8_t* into, size_t length, uint8_t& beyond);

// Has the operating system put the file's bytes on the disk.
bool syncToDisk(int file, std::string& reason);

// Removes a file or an empty folder; safe to call from a signal handler.
void removeFileNow(const char* path);
void removeFolderNow(const char* path);

// Built on the calls above, once for every system (SystemReads.cpp).

// Whether path is a folder, after its links.
bool isFolder(const char* path);

// Opens path for reading; -1, with the reason, when it cannot be. A folder
// is named as one, also where the system only says that it may not be opened.
int openOrSay(const char* path, std::string& reason);
// The same for an entry of a folder being listed (see openForReading).
int openOrSay(int folderFd, const char* name, const char* path, std::string& reason);

// Reads until length bytes have come or the file ends; the bytes that came,
// -1 on a failure.
long long readFully(int file, uint8_t* into, size_t length);

}  // namespace fileio::sys

#endif
