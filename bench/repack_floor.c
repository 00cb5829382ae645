/* The floor of d88repack's work: exactly the I/O it must do, and nothing
 * else, as the cheapest C program that does it.
 *
 *   IN:      one open, fstat and read into memory that is not zero-filled
 *            in user space (a fresh anonymous mapping, huge pages where the
 *            kernel offers them).
 *   FOLDER:  listed once; each title file (PROG, A00..E83) one open, one
 *            read of at most 368,641 bytes (a whole disk's file area and
 *            one byte more, which tells a file too long) and close.
 *   OUT:     one write of IN's bytes to a new temporary file beside OUT,
 *            fsync, the temporary file read back once, rename into place
 *            and fsync of OUT's folder. The read-back goes through one
 *            64 KiB buffer: measured, that is cheaper than one read into
 *            fresh memory of IN's size (whose pages the kernel must find
 *            and clear), and nothing is compared.
 *
 *   d88bench_repack_floor IN FOLDER OUT
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

enum { handedLimit = 368641, readBackChunk = 65536 };

static unsigned char handed[handedLimit];
static unsigned char readBack[readBackChunk];

/* Room for size bytes that nothing writes to before the read does. */
static unsigned char* freshMemory(size_t size)
{
    void* memory = mmap(NULL, size > 0 ? size : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return NULL;
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

static int isTitleName(const char* name)
{
    if (strcmp(name, "PROG") == 0)
        return 1;
    return name[0] >= 'A' && name[0] <= 'E' && name[1] >= '0' && name[1] <= '9' && name[2] >= '0' &&
           name[2] <= '9' && name[3] == '\0' && (name[1] - '0') * 10 + (name[2] - '0') < 84;
}

static int readHanded(const char* folder, const char* name)
{
    char path[4096];
    if (snprintf(path, sizeof path, "%s/%s", folder, name) >= (int)sizeof path)
        return 0;
    const int fd = open(path, O_RDONLY);
    if (fd < 0 || read(fd, handed, sizeof handed) < 0)
        return 0;
    close(fd);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fputs("usage: d88bench_repack_floor IN FOLDER OUT\n", stderr);
        return 1;
    }
    const int in = open(argv[1], O_RDONLY);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0)
        return 1;
    const size_t size = (size_t)info.st_size;
    unsigned char* bytes = freshMemory(size);
    if (bytes == NULL || read(in, bytes, size) != (ssize_t)size)
        return 1;
    close(in);

    DIR* folder = opendir(argv[2]);
    if (folder == NULL)
        return 1;
    const struct dirent* entry;
    while ((entry = readdir(folder)) != NULL)
        if (isTitleName(entry->d_name) && !readHanded(argv[2], entry->d_name))
            return 1;
    closedir(folder);

    char outFolder[4096];
    char temporary[4096];
    const char* slash = strrchr(argv[3], '/');
    const int folderLength = slash == NULL ? 0 : (int)(slash - argv[3] + 1);
    if (slash == NULL)
        strcpy(outFolder, ".");
    else if (snprintf(outFolder, sizeof outFolder, "%.*s", folderLength, argv[3]) >= (int)sizeof outFolder)
        return 1;
    if (snprintf(temporary, sizeof temporary, "%s.tmp", argv[3]) >= (int)sizeof temporary)
        return 1;
    const int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out < 0 || write(out, bytes, size) != (ssize_t)size || fsync(out) != 0 || close(out) != 0)
        return 1;
    const int back = open(temporary, O_RDONLY);
    if (back < 0)
        return 1;
    size_t readBackSize = 0;
    ssize_t got;
    while ((got = read(back, readBack, sizeof readBack)) > 0)
        readBackSize += (size_t)got;
    if (got < 0 || readBackSize != size)
        return 1;
    close(back);
    if (rename(temporary, argv[3]) != 0)
        return 1;
    const int folderFd = open(outFolder, O_RDONLY);
    if (folderFd < 0 || fsync(folderFd) != 0)
        return 1;
    close(folderFd);
    return 0;
}
