// Measures d88patch on four workloads of a five-disk set whose files fill
// 70 % of each disk (about 1.3 MB of files), every command alternating with
// the others; times are medians, ratios the medians of each round's ratio,
// with the first and third quartiles:
//  - make against d88extract of the set plus xdelta3 -9 -S none over the
//    changed pairs (a process each), and its delta coding alone
//    (d88bench_delta, a process for each pair) against that xdelta3 time;
//  - apply against the repack floor (bench/repack_floor.c -D -R) on the set
//    plus one read of the patch file;
//  - the peak resident memory of both, beyond the set's size;
//  - the size of its deltas against what xdelta3 -e -9 -S none -A -n (its
//    best, without an application header or checksums) makes of the pairs.
// Exits 2 when make or apply takes more than twice its floor. Workloads:
//   (a) ten files with same-length text edits;
//   (b) ten files with 5 % inserted in the middle (made with --grow);
//   (c) one block of 4 KiB moved in three files;
//   (d) three files rewritten entirely.
//
// Usage: d88bench_patch D88EXTRACT D88PATCH XDELTA3 DELTA REPACK_FLOOR PEAK_FLOOR [REPETITIONS [KEEP_FOLDER]]
//        (DELTA: d88bench_delta; PEAK_FLOOR: d88bench_floor, which measures peak memory)
#include "D88Builder.h"
#include "Measure.h"
#include "TitleDisk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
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
    std::string extractor, patcher, xdelta3, delta, repackFloor, peak;
};

// Twice the floor is no noise but a path gone wrong: the benchmark fails.
constexpr double brokenRatio = 2.0;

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

// Seconds one open, read and close of the file takes, median of rounds.
double readingTime(const fs::path& file, int rounds)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const d88::Bytes bytes = d88::readFile(file.string());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (bytes.empty())
            std::exit(1);
    }
    return bench::median(times);
}

// A floor of several commands: each round's wall times added up, plus
// seconds that are measured apart.
bench::Times summed(std::initializer_list<const bench::Times*> parts, double plus)
{
    bench::Times floor;
    floor.wall.assign((*parts.begin())->wall.size(), plus);
    for (const bench::Times* part : parts)
        for (size_t r = 0; r < floor.wall.size() && r < part->wall.size(); ++r)
            floor.wall[r] += part->wall[r];
    return floor;
}

// The changed pairs as files, and one process per pair for each coder:
// d88patch's (d88bench_delta) and xdelta3 -9 -S none.
struct PairRuns {
    std::vector<std::vector<std::string>> ours, xdelta3;
};

PairRuns pairRuns(const Programs& programs, const Files& original, const Files& edited, const fs::path& folder)
{
    fs::create_directory(folder);
    PairRuns runs;
    for (const auto& [name, bytes] : edited) {
        if (bytes == original.at(name))
            continue;
        const std::string from = (folder / (name + ".original")).string();
        const std::string to = (folder / (name + ".patched")).string();
        d88::writeFile(from, original.at(name));
        d88::writeFile(to, bytes);
        runs.ours.push_back({programs.delta, from, to, (folder / (name + ".ours")).string()});
        runs.xdelta3.push_back({programs.xdelta3, "-e", "-f", "-9", "-S", "none", "-s", from, to,
                                (folder / (name + ".xdelta3")).string()});
    }
    return runs;
}

// Prints the figures of one workload; false when make or apply is further
// from its floor than a broken path would be.
bool measure(const Programs& programs, const Workload& work, int repetitions, const fs::path& scratch, bool keep)
{
    const fs::path place = scratch / work.name;
    fs::create_directories(place);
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
    const PairRuns pairs = pairRuns(programs, original, edited, place / "pairs");

    std::vector<std::string> make{programs.patcher, "make", set, "FILES", "-o", "p.d88patch"};
    if (work.grow)
        make.push_back("--grow");
    const std::vector<std::string> apply{programs.patcher, "apply", "p.d88patch", set, "-o", "out"};
    const fs::path extraction = place / "x";
    fs::create_directory(extraction);
    // Make first: apply reads the patch file it writes.
    const std::vector<bench::Command> commands{
        {"make", {make}, {place / "p.d88patch"}, {}},
        {"d88extract", {{programs.extractor, set}}, {extraction / "FILES"}, extraction},
        {"xdelta3", pairs.xdelta3, {}, {}},
        {"delta", pairs.ours, {}, {}},
        {"apply", {apply}, {place / "out"}, {}},
        {"floor", {{programs.repackFloor, set, "FILES", "floor.d88", "-D", "-R"}}, {place / "floor.d88"}, {}},
    };
    bench::timed(make, place);  // apply's patch file, before the first round
    const std::vector<bench::Times> times = bench::alternate(commands, repetitions, place);
    const auto ms = [&times](size_t i) { return bench::median(times[i].wall) * 1e3; };
    const double readMs = readingTime(place / "p.d88patch", repetitions) * 1e3;
    // Each round's tool against the same round's floor, then the median:
    // the host's drift over a run falls on both sides of each ratio.
    const bench::Ratio makeRatio = bench::roundRatios(times[0], summed({&times[1], &times[2]}, 0));
    const bench::Ratio applyRatio = bench::roundRatios(times[4], summed({&times[5]}, readMs / 1e3));

    fs::remove_all(place / "out");
    fs::remove(place / "p.d88patch");
    const double setMiB = static_cast<double>(fs::file_size(set)) / (1 << 20);
    const double makePeak = static_cast<double>(bench::peakRssKiB(programs.peak, make, place)) / 1024;
    const double applyPeak = static_cast<double>(bench::peakRssKiB(programs.peak, apply, place)) / 1024;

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
    if (!keep)
        fs::remove_all(place);
    std::printf("%s\n"
                "  make   %7.2f ms  d88extract %6.2f + xdelta3 %6.2f ms  ratio %s  peak RSS set + %5.2f MiB\n"
                "  delta  %7.2f ms  (%zu pairs, a process each)  xdelta3 -9 -S none %6.2f ms  ratio %s\n"
                "  apply  %7.2f ms  floor %6.2f + reading the patch %5.3f ms  ratio %s  peak RSS set + %5.2f MiB\n"
                "  deltas %7zu B  xdelta3 -9 -A -n %7zu B  ratio %5.3f  patch file %7zu B\n",
                work.label.c_str(), ms(0), ms(1), ms(2), bench::shown(makeRatio).c_str(), makePeak - setMiB, ms(3),
                pairs.ours.size(), ms(2), bench::shown(bench::roundRatios(times[3], times[2])).c_str(), ms(4), ms(5),
                readMs, bench::shown(applyRatio).c_str(), applyPeak - setMiB, ours, theirs,
                static_cast<double>(ours) / static_cast<double>(theirs), patchFile);
    return makeRatio.median <= brokenRatio && applyRatio.median <= brokenRatio;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s D88EXTRACT D88PATCH XDELTA3 DELTA REPACK_FLOOR PEAK_FLOOR "
                     "[REPETITIONS [KEEP_FOLDER]]\n",
                     argc > 0 ? argv[0] : "d88bench_patch");
        return 1;
    }
    Programs programs{fs::absolute(argv[1]).string(), fs::absolute(argv[2]).string(), argv[3],
                      fs::absolute(argv[4]).string(), fs::absolute(argv[5]).string(), fs::absolute(argv[6]).string()};
    const int repetitions = argc > 7 ? std::max(1, std::atoi(argv[7])) : 21;
    // KEEP_FOLDER: the workloads, their patch files included, are left there for a profiler.
    const bool keep = argc > 8;
    const std::vector<Workload> workloads{
        {"a", "(a) ten files, same-length text edits", sameLengthEdits, false},
        {"b", "(b) ten files, 5 % inserted in the middle", insertInTheMiddle, true},
        {"c", "(c) three files, a 4 KiB block moved", moveABlock, false},
        {"d", "(d) three files rewritten entirely", rewrite, false},
    };
    const fs::path scratch = keep ? fs::absolute(argv[8]) : bench::scratchFolder();
    std::printf("d88patch on a five-disk set, %d alternating rounds, medians; ratios: medians of the rounds' ratios "
                "(first to third quartile). "
                "make against d88extract of the set plus xdelta3 -9 -S none of the changed pairs; apply against the "
                "repack floor (-D -R) plus reading the patch file; deltas against xdelta3 -e -9 -S none -A -n\n",
                repetitions);
    bool sound = true;
    for (const Workload& work : workloads)
        sound = measure(programs, work, repetitions, scratch, keep) && sound;
    if (!keep)
        fs::remove_all(scratch);
    if (!sound)
        std::fprintf(stderr, "d88bench_patch: make or apply took more than %.0f times its floor\n", brokenRatio);
    return sound ? 0 : 2;
}
