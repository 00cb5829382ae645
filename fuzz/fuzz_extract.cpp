// libFuzzer target: the fuzzer's bytes are a D88 file, extracted in folder
// mode inside a private temporary folder that is emptied after every run,
// then inspected by d88info's report in both its forms.
#include "D88File.h"
#include "Report.h"
#include "Run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path root;
fs::path startFolder;  // libFuzzer's own relative paths count from here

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

    // A failed disk step leaves the working directory inside "FILES".
    fs::current_path(root / "work");
    const char* argv[] = {"d88extract", image.c_str(), nullptr};
    const int status = runExtractor(2, argv);
    if (status != 0 && status != 1)
        std::abort();
    fs::current_path(root / "work");
    for (const auto& entry : fs::directory_iterator(root / "work"))
        fs::remove_all(entry.path());

    for (const bool json : {false, true}) {
        D88File disk;
        if (!disk.open(image.c_str()))
            std::abort();
        info::ReportOptions options;
        options.json = json;
        options.tracks = true;
        const int reportStatus = info::writeReport(disk, image.c_str(), options);
        if (reportStatus != 0 && reportStatus != 2)
            std::abort();
    }
    fs::current_path(startFolder);
    return 0;
}
