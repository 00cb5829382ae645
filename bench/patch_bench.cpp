// Measures d88patch on four workloads of a five-disk set whose files fill
// 70 % of each disk (about 1.3 MB of files): its
// make's and apply's time (alternating, median), and the size of its
// deltas against what xdelta3 -e -9 -S none -A -n (its best, without an
// application header or checksums) makes of the same pairs:
//   (a) ten files with same-length text edits;
//   (b) ten files with 5 % inserted in the middle (made with --grow);
//   (c) one block of 4 KiB moved in three files;
//   (d) three files rewritten entirely.
//
// Usage: d88bench_patch D88EXTRACT D88PATCH XDELTA3 [REPETITIONS]
#include "D88Builder.h"
#include "Measure.h"
#include "TitleDisk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, d88::Bytes>;

// Text as a translation writes it: ASCII words and spaces, from a fixed seed.
d88::Bytes text(std::mt19937& random, size_t size)
{
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz      ..,";
    d88::Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(letters[random() % (sizeof letters - 1)]);
    return bytes;
}

// count files spread over the disks, in the order of their names; PROG left out.
std::vector<std::string> spread(const Files& files, size_t count)
{
    std::vector<std::string> names;
    for (const auto& entry : files)
        if (entry.first != "PROG")
            names.push_back(entry.first);
    std::vector<std::string> chosen;
    for (size_t i = 0; i < count; ++i)
        chosen.push_back(names[i * names.size() / count]);
    return chosen;
}

void sameLengthEdits(Files& files, std::mt19937& random)
{
    for (const std::string& name : spread(files, 10)) {
        d88::Bytes& bytes = files[name];
        for (size_t at = 64; at + 40 < bytes.size(); at += bytes.size() / 5) {
            const d88::Bytes words = text(random, 24 + random() % 16);
            std::copy(words.begin(), words.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

void insertInTheMiddle(Files& files, std::mt19937& random)
{
    for (const std::string& name : spread(files, 10)) {
        d88::Bytes& bytes = files[name];
        const d88::Bytes inserted = text(random, bytes.size() / 20);
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), inserted.begin(), inserted.end());
    }
}

// The 4 KiB after the first KiB moved to 1 KiB before the end, in the three
// largest files.
void moveABlock(Files& files, std::mt19937&)
{
    std::vector<std::string> names;
    for (const auto& entry : files)
        if (entry.first != "PROG")
            names.push_back(entry.first);
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return files[a].size() > files[b].size(); });
    for (size_t i = 0; i < 3; ++i) {
        d88::Bytes& bytes = files[names[i]];
        std::rotate(bytes.begin() + 1024, bytes.begin() + 1024 + 4096, bytes.end() - 1024);
    }
}

void rewrite(Files& files, std::mt19937& random)
{
    for (const std::string& name : spread(files, 3))
        for (uint8_t& byte : files[name])
            byte = static_cast<uint8_t>(random());
}

struct Workload {
    std::string name, label;
    void (*edit)(Files& files, std::mt19937& random);
    bool grow;
};

struct Programs {
    std::string extractor, patcher, xdelta3;
};

Files filesIn(const fs::path& folder)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = d88::readFile(entry.path().string());
    return files;
}

// The deltas of the patch file, by name.
std::map<std::string, size_t> deltaSizes(const fs::path& patchFile)
{
    using Json = nlohmann::json;
    const Json outer = Json::from_cbor(d88::readFile(patchFile.string()));
    const Json content = Json::from_cbor(outer.at("content").get_binary());
    std::map<std::string, size_t> sizes;
    for (const Json& file : content.at("files"))
        sizes[file.at("name").get<std::string>()] = file.at("delta").get_binary().size();
    return sizes;
}

void measure(const Programs& programs, const Workload& work, int repetitions, const fs::path& scratch)
{
    const fs::path place = scratch / work.name;
    fs::create_directory(place);
    const std::string set = (place / "set.d88").string();
    d88::writeFile(set, d88::build(d88::titleImages(d88::sampleSet(28, 0.7))));
    bench::timed({programs.extractor, set}, place);
    const Files original = filesIn(place / "FILES");
    Files edited = original;
    std::mt19937 random(28);
    work.edit(edited, random);
    for (const auto& [name, bytes] : edited)
        if (bytes != original.at(name))
            d88::writeFile((place / "FILES" / name).string(), bytes);

    std::vector<std::string> make{programs.patcher, "make", set, "FILES", "-o", "p.d88patch"};
    if (work.grow)
        make.push_back("--grow");
    const std::vector<std::string> apply{programs.patcher, "apply", "p.d88patch", set, "-o", "out"};
    std::vector<double> makeTimes, applyTimes;
    // One unmeasured round of each warms the page cache.
    for (int round = -1; round < repetitions; ++round) {
        for (int which = 0; which < 2; ++which) {
            const bool makeNow = (which == 0) == (round % 2 == 0);
            if (makeNow) {
                fs::remove(place / "p.d88patch");
                const double seconds = bench::timed(make, place);
                if (round >= 0)
                    makeTimes.push_back(seconds);
            } else if (fs::exists(place / "p.d88patch")) {
                fs::remove_all(place / "out");
                const double seconds = bench::timed(apply, place);
                if (round >= 0)
                    applyTimes.push_back(seconds);
            }
        }
    }

    size_t ours = 0;
    size_t theirs = 0;
    for (const auto& [name, size] : deltaSizes(place / "p.d88patch")) {
        ours += size;
        d88::writeFile((place / "x.original").string(), original.at(name));
        d88::writeFile((place / "x.patched").string(), edited.at(name));
        bench::timed({programs.xdelta3, "-e", "-f", "-9", "-S", "none", "-A", "-n", "-s", "x.original", "x.patched",
                      "x.delta"},
                     place);
        theirs += static_cast<size_t>(fs::file_size(place / "x.delta"));
    }
    const size_t patchFile = static_cast<size_t>(fs::file_size(place / "p.d88patch"));
    fs::remove_all(place);
    std::printf("%-44s make %7.2f ms  apply %7.2f ms  deltas %7zu B  xdelta3 -9 %7zu B  ratio %5.3f  patch file %7zu B\n",
                work.label.c_str(), bench::median(makeTimes) * 1e3, bench::median(applyTimes) * 1e3, ours, theirs,
                static_cast<double>(ours) / static_cast<double>(theirs), patchFile);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s D88EXTRACT D88PATCH XDELTA3 [REPETITIONS]\n", argc > 0 ? argv[0] : "d88bench_patch");
        return 1;
    }
    Programs programs{fs::absolute(argv[1]).string(), fs::absolute(argv[2]).string(), argv[3]};
    const int repetitions = argc > 4 ? std::max(1, std::atoi(argv[4])) : 21;
    const std::vector<Workload> workloads{
        {"a", "(a) ten files, same-length text edits", sameLengthEdits, false},
        {"b", "(b) ten files, 5 % inserted in the middle", insertInTheMiddle, true},
        {"c", "(c) three files, a 4 KiB block moved", moveABlock, false},
        {"d", "(d) three files rewritten entirely", rewrite, false},
    };
    const fs::path scratch = bench::scratchFolder();
    std::printf("d88patch on a five-disk set, median of %d alternating runs each; deltas against xdelta3 -e -9 -S none "
                "-A -n\n",
                repetitions);
    for (const Workload& work : workloads)
        measure(programs, work, repetitions, scratch);
    fs::remove_all(scratch);
    return 0;
}
