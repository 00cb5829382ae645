// libFuzzer target: the fuzzer's bytes are a D88 file, extracted in folder
// mode inside a private temporary folder that is emptied after every run,
// inspected by d88info's report in both its forms, and repacked with a few
// of its extracted files given other lengths. A repack that succeeds must
// round-trip: d88extract takes the handed files out of it unchanged.
#include "D88File.h"
#include "RepackRun.h"
#include "Report.h"
#include "Run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path root;
fs::path startFolder;  // libFuzzer's own relative paths count from here

using Files = std::map<std::string, std::vector<uint8_t>>;

Files filesIn(const fs::path& folder)
{
    Files files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
    }
    return files;
}

void writeFiles(const fs::path& folder, const Files& files)
{
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

void emptyWork()
{
    fs::current_path(root / "work");
    for (const auto& entry : fs::directory_iterator(root / "work"))
        fs::remove_all(entry.path());
}

int extractInto(const std::string& image)
{
    fs::current_path(root / "work");
    const char* argv[] = {"d88extract", image.c_str(), nullptr};
    const int status = runExtractor(2, argv);
    if (status != 0 && status != 1)
        std::abort();
    // A failed disk step leaves the working directory inside "FILES".
    fs::current_path(root / "work");
    return status;
}

// Up to three extracted files, chosen and resized by the input's own bytes.
Files edited(Files files, const uint8_t* data, size_t size)
{
    if (files.empty() || size < 8)
        return files;
    const uint8_t* knobs = data + size - 8;
    for (int k = 0; k < 3; ++k) {
        auto it = files.begin();
        std::advance(it, knobs[k] % files.size());
        std::vector<uint8_t>& bytes = it->second;
        const int change = (knobs[3 + k] - 128) * (knobs[6] % 16 + 1);
        const size_t length = change < 0 && static_cast<size_t>(-change) > bytes.size() ? 0 : bytes.size() + change;
        bytes.resize(length, knobs[7]);
        if (!bytes.empty())
            bytes[0] ^= knobs[k];
    }
    return files;
}

void repackAndCheck(const std::string& image, const Files& extracted, const uint8_t* data, size_t size)
{
    const Files handed = edited(extracted, data, size);
    writeFiles(root / "edit", handed);
    const std::string folder = (root / "edit").string();
    const std::string out = (root / "out.d88").string();
    const bool grow = size > 0 && (data[size - 1] & 1) != 0;
    const char* argv[] = {"d88repack", image.c_str(), folder.c_str(), "-o", out.c_str(), "--force", "--grow", nullptr};
    const int status = runRepack(grow ? 7 : 6, argv);
    if (status == 3 || status < 0 || status > 3)
        std::abort();  // an internal error is a finding
    if (status != 0)
        return;
    emptyWork();
    extractInto(out);
    const Files roundTrip = filesIn(root / "work" / "FILES");
    for (const auto& [name, bytes] : handed) {
        const auto found = roundTrip.find(name);
        // A file of length 0 from a sector boundary comes out as no file.
        if (found == roundTrip.end() ? !bytes.empty() : found->second != bytes)
            std::abort();
    }
}

void removeRoot()
{
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(root, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (fs::temp_directory_path() / "d88fuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    root = pattern;
    startFolder = fs::current_path();
    fs::create_directory(root / "work");
    std::atexit(removeRoot);
    // The extractor's progress lines are of no use here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string image = (root / "input.d88").string();
    std::FILE* out = std::fopen(image.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        std::abort();

    const int extractStatus = extractInto(image);
    const Files extracted = filesIn(root / "work" / "FILES");
    emptyWork();

    for (const bool json : {false, true}) {
        D88File disk;
        if (!disk.open(image.c_str()))
            std::abort();
        info::ReportOptions options;
        options.json = json;
        options.tracks = true;
        const int reportStatus = info::writeReport(disk, image.c_str(), options);
        // 1 is for a file with no image in it alone; and where d88info
        // foretells nothing lost, d88extract must not report a loss.
        const bool noImage = disk.imageCount() == 0;
        if (noImage ? reportStatus != 1 : reportStatus != 0 && reportStatus != 2)
            std::abort();
        if (reportStatus == 0 && extractStatus != 0)
            std::abort();
    }

    repackAndCheck(image, extracted, data, size);
    emptyWork();
    fs::current_path(startFolder);
    return 0;
}
