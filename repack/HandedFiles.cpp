#include "HandedFiles.h"

#include "Wording.h"

#include "DiskView.h"
#include "FileTable.h"
#include "Platform.h"
#include "TitleFileName.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace repack {

namespace fs = std::filesystem;

namespace {

using titledisk::TitleFileName;

bool parsed(const std::string& text, TitleFileName& name)
{
    return TitleFileName::parse(text.data(), text.size(), name);
}

}  // namespace

bool isTitleFileName(const std::string& name)
{
    TitleFileName parsedName;
    return parsed(name, parsedName);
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
    TitleFileName parsedName;
    return parsed(name, parsedName) ? parsedName.disk() : titledisk::DiskKind{0, 'A'};
}

std::vector<std::string> inDiskOrder(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        TitleFileName first;
        TitleFileName second;
        return parsed(a, first) && parsed(b, second) && titledisk::writtenBefore(first, second);
    });
    return names;
}

bool readBytes(const std::string& path, Bytes& bytes, std::string& reason)
{
    uint64_t size = 0;
    if (!readLimited(path, bytes, size, reason))
        return false;
    if (size <= static_cast<uint64_t>(titledisk::extractionBufferSize))
        return true;
    reason = withCommas(static_cast<int64_t>(size)) + " bytes, more than a whole disk (368,640)";
    return false;
}

bool readD88File(const std::string& path, Bytes& bytes, std::string& reason)
{
    platform::FileBytes whole;
    if (!readD88File(path, whole, reason))
        return false;
    bytes.assign(whole.data(), whole.data() + whole.size());
    return true;
}

bool readD88File(const std::string& path, platform::FileBytes& bytes, std::string& reason)
{
    return platform::readFile(path.c_str(), bytes, d88FileLimit, "larger than a D88 file can be (2 GiB)", reason);
}

bool readLimited(const std::string& path, Bytes& bytes, uint64_t& size, std::string& reason)
{
    static uint8_t buffer[titledisk::extractionBufferSize + 1];
    return platform::readFile(path.c_str(), buffer, titledisk::extractionBufferSize, bytes, size, reason);
}

bool readFolder(const char* folder, HandedFiles& files, std::vector<std::string>& ignored, std::string& problem,
                std::vector<Refusal>& tooLong, const KeepFile& keep, int* dropped)
{
    Bytes declined;  // the bytes of a file that keep may decline, in memory that is used again
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isTitleFileName(name)) {
            ignored.push_back(name);
            continue;
        }
        // A title name is an edit unless it is surely none: what is no
        // regular file after its links (a folder, a FIFO, a device), or
        // cannot be looked at, is named, and never opened.
        const std::string path = it->path().string();
        std::error_code kindError;
        const fs::file_status status = fs::status(it->path(), kindError);
        if (kindError) {
            problem = "cannot read " + path + ": " + kindError.message();
            return false;
        }
        if (!fs::is_regular_file(status)) {
            problem = "cannot read " + path + ": " + (fs::is_directory(status) ? "it is a folder" : "it is no regular file");
            return false;
        }
        std::string reason;
        uint64_t size = 0;
        Bytes& bytes = keep ? declined : files[name];
        if (!readLimited(path, bytes, size, reason)) {
            problem = "cannot read " + path + ": " + reason;
            return false;
        }
        if (size > static_cast<uint64_t>(titledisk::extractionBufferSize)) {
            // Refused before anything else, whichever disk it belongs to.
            Refusal made;
            made.reason = Reason::longerThanADisk;
            made.file = name;
            made.bytes = static_cast<int64_t>(size);
            tooLong.push_back(made);
            files.erase(name);
            continue;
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
