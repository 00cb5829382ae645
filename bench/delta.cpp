// d88patch make's delta coding alone, as a whole process like xdelta3's:
// reads ORIGINAL and PATCHED, writes their VCDIFF delta to DELTA.
//
//   d88bench_delta ORIGINAL PATCHED DELTA
#include "Vcdiff.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

bool read(const char* path, vcdiff::Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

}  // namespace

int main(int argc, char** argv)
{
    vcdiff::Bytes original;
    vcdiff::Bytes patched;
    if (argc != 4 || !read(argv[1], original) || !read(argv[2], patched)) {
        std::fprintf(stderr, "usage: d88bench_delta ORIGINAL PATCHED DELTA\n");
        return 1;
    }
    const vcdiff::Bytes delta = vcdiff::encode(original, patched);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(delta.data()), static_cast<std::streamsize>(delta.size()));
    return out.good() ? 0 : 1;
}
