// The floor of d88repack's work, in one run: read IN and every file of
// FOLDER, write IN's bytes to a temporary file beside OUT, flush it to the
// disk and rename it over OUT.
//
//   d88bench_repack_floor IN FOLDER OUT
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool readAll(const std::string& path, std::vector<char>& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0)
        return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    const bool whole = read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return whole;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: d88bench_repack_floor IN FOLDER OUT\n");
        return 1;
    }
    std::vector<char> image;
    if (!readAll(argv[1], image))
        return 1;
    DIR* folder = opendir(argv[2]);
    if (folder == nullptr)
        return 1;
    std::vector<char> file;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.' && !readAll(std::string(argv[2]) + "/" + entry->d_name, file))
            return 1;
    closedir(folder);
    const std::string temporary = std::string(argv[3]) + ".tmp";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out < 0 || write(out, image.data(), image.size()) != static_cast<ssize_t>(image.size()) || fsync(out) != 0 ||
        close(out) != 0 || rename(temporary.c_str(), argv[3]) != 0)
        return 1;
    return 0;
}
