#include "HandedFiles.h"

#include "DiskView.h"
#include "FileTable.h"
#include "Platform.h"

#include <filesystem>
#include <utility>

namespace repack {

namespace fs = std::filesystem;

namespace {

constexpr int letterCount = 5;  // A (system disk) .. E (data disk 4)

}  // namespace

bool isTitleFileName(const std::string& name)
{
    if (name == titledisk::soundDriverName)
        return true;
    return name.size() == 3 && name[0] >= 'A' && name[0] < 'A' + letterCount && name[1] >= '0' && name[1] <= '9' &&
           name[2] >= '0' && name[2] <= '9' && (name[1] - '0') * 10 + (name[2] - '0') < titledisk::maxFiles;
}

std::string titleNameInOtherCase(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper != name && isTitleFileName(upper) ? upper : "";
}

titledisk::DiskKind diskOfName(const std::string& name)
{
    const char letter = name == titledisk::soundDriverName ? 'A' : name[0];
    return {letter - 'A', letter};
}

bool readBytes(const std::string& path, Bytes& bytes, std::string& reason)
{
    // One byte more than a file can be: a file that fills it is too long,
    // and read on only to be refused with its size.
    static uint8_t buffer[titledisk::extractionBufferSize + 1];
    return platform::readFile(path.c_str(), buffer, sizeof buffer, bytes, reason);
}

bool readFolder(const char* folder, HandedFiles& files, std::vector<std::string>& ignored, std::string& problem,
                const KeepFile& keep, int* dropped)
{
    Bytes declined;  // the bytes of a file that keep may decline, in memory that is used again
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A title name whose kind cannot be told (a dangling link) is read,
        // so that its reason is reported; only what is surely no file is skipped.
        std::error_code kindError;
        if (!isTitleFileName(name) || (!it->is_regular_file(kindError) && !kindError)) {
            ignored.push_back(name);
            continue;
        }
        std::string reason;
        Bytes& bytes = keep ? declined : files[name];
        if (!readBytes(it->path().string(), bytes, reason)) {
            problem = "cannot read " + it->path().string() + ": " + reason;
            return false;
        }
        if (keep && keep(name, bytes))
            files[name] = std::move(bytes);
        else if (keep && dropped != nullptr)
            ++*dropped;
    }
    if (error) {
        problem = "cannot read the folder " + std::string(folder) + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace repack
