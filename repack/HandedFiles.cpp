#include "HandedFiles.h"

#include "FileTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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
    std::error_code error;
    const uintmax_t size = fs::file_size(fs::path(path), error);
    if (error) {
        reason = error.message();
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fgetc(file) == EOF;
    if (!whole)
        reason = std::ferror(file) ? std::strerror(errno) : "its size changed while it was read";
    std::fclose(file);
    return whole;
}

bool readFolder(const char* folder, HandedFiles& files, std::vector<std::string>& ignored, std::string& problem)
{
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
        if (!readBytes(it->path().string(), files[name], reason)) {
            problem = "cannot read " + it->path().string() + ": " + reason;
            return false;
        }
    }
    if (error) {
        problem = "cannot read the folder " + std::string(folder) + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace repack
