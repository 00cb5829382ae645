// Writes the d88patch fuzz target's seeds into the folder given: patches of
// the benchmark's kinds of edit on the sample set (a file cut, a byte
// changed, PROG changed, one grown with --grow and texts), as make writes
// them.
#include "Make.h"
#include "PatchSet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_patch_seeds FOLDER\n");
        return 1;
    }
    const std::vector<patch::D88Input> set = fuzz_patch::wholeSet();
    const repack::HandedFiles original = fuzz_patch::extracted(set);
    const struct {
        const char* name;
        const char* file;
        int change;  // bytes added (>0), cut (<0), or 0: the first byte flipped
        bool grow;
    } edits[] = {
        {"cut", "B03", -1000, false},
        {"byte", "C05", 0, false},
        {"prog", "PROG", 0, false},
        {"grow", "B02", 4000, true},
    };
    int written = 0;
    for (const auto& edit : edits) {
        repack::HandedFiles edited(original.begin(), original.end());
        patch::Bytes& bytes = edited[edit.file];
        if (edit.change > 0)
            bytes.insert(bytes.end(), static_cast<size_t>(edit.change), 0x5a);
        else if (edit.change < 0 && bytes.size() > 1000)
            bytes.resize(bytes.size() - 1000);
        else if (!bytes.empty())
            bytes[0] ^= 0xff;
        patch::MakeOptions options;
        options.grow = edit.grow;
        if (edit.grow) {
            options.texts.title = "Sample translation";
            options.texts.authors = {"A", "B"};
            options.texts.notes = "Notes\n";
        }
        const patch::MakeOutcome made = patch::makePatch(set, edited, options);
        if (made.status != repack::Status::written) {
            std::fprintf(stderr, "make_patch_seeds: the %s edit makes no patch\n", edit.name);
            continue;
        }
        const std::string path = std::string(argv[1]) + "/" + edit.name + ".d88patch";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(made.file.data(), 1, made.file.size(), out) != made.file.size() ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "make_patch_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    return written > 0 ? 0 : 1;
}
