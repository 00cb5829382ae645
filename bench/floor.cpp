// The floor of d88extract's work, as a process of its own that starts the
// way d88extract does: it reads a D88 file once from start to end and writes
// the files of a plan, each with one call. The plan (names and bytes, known
// in advance) is mapped from a file, not read:
//   u32 count, then per file: u8 name length, name, u32 size, bytes.
//
//   d88bench_floor D88FILE PLAN OUTPUT_FOLDER
//   d88bench_floor --peak-rss PROGRAM ARGS...   runs PROGRAM, prints its peak RSS in KiB
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

uint32_t readU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A small process that starts PROGRAM: its own peak memory, unlike that of
// the large benchmark, stays below the program's.
int peakRss(char** argv)
{
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull < 0 || dup2(devnull, 1) < 0)
            _exit(127);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

char readBuffer[1 << 16];

int floorRun(const char* d88Path, const char* planPath, const char* folder)
{
    const int plan = open(planPath, O_RDONLY);
    struct stat planStat {};
    if (plan < 0 || fstat(plan, &planStat) != 0)
        return 1;
    const size_t planSize = static_cast<size_t>(planStat.st_size);
    void* mapped = mmap(nullptr, planSize, PROT_READ, MAP_PRIVATE, plan, 0);
    if (mapped == MAP_FAILED || chdir(folder) != 0 || mkdir("FILES", 0777) != 0 || chdir("FILES") != 0)
        return 1;
    const uint8_t* p = static_cast<const uint8_t*>(mapped);

    const int in = open(d88Path, O_RDONLY);
    if (in < 0)
        return 1;
    while (read(in, readBuffer, sizeof readBuffer) > 0) {
    }
    close(in);

    const uint32_t count = readU32(p);
    p += 4;
    for (uint32_t i = 0; i < count; ++i) {
        char name[256];
        const size_t nameLength = *p++;
        std::memcpy(name, p, nameLength);
        name[nameLength] = '\0';
        p += nameLength;
        const uint32_t size = readU32(p);
        p += 4;
        const int out = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || write(out, p, size) != static_cast<ssize_t>(size))
            return 1;
        close(out);
        p += size;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--peak-rss") == 0)
        return peakRss(argv + 2);
    if (argc != 4) {
        std::fprintf(stderr, "usage: d88bench_floor D88FILE PLAN OUTPUT_FOLDER | --peak-rss PROGRAM ARGS...\n");
        return 1;
    }
    return floorRun(argv[1], argv[2], argv[3]);
}
