// Writes the VCDIFF fuzz target's seeds into a folder: the first 2 KiB of
// each realistic pair's original with the delta to the first 2 KiB of its
// patched file, in the target's input form. Small, for many runs a second.
#include "Vcdiff.h"
#include "VcdiffPairs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "make_vcdiff_seeds");
        return 1;
    }
    constexpr std::size_t seedSize = 2048;
    for (auto pair : vcdiff_pairs::realisticPairs()) {
        pair.original.resize(std::min(pair.original.size(), seedSize));
        pair.patched.resize(std::min(pair.patched.size(), seedSize));
        vcdiff::Bytes input{static_cast<std::uint8_t>(pair.original.size() >> 8),
                            static_cast<std::uint8_t>(pair.original.size())};
        input.insert(input.end(), pair.original.begin(), pair.original.end());
        const vcdiff::Bytes delta = vcdiff::encode(pair.original, pair.patched);
        input.insert(input.end(), delta.begin(), delta.end());
        std::ofstream out(std::string(argv[1]) + "/" + pair.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", pair.name.c_str());
            return 1;
        }
    }
    return 0;
}
