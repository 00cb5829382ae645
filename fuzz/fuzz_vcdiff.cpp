// libFuzzer target for the VCDIFF coder. The fuzzer's bytes are an
// original (its length in the first two bytes, big-endian) and a delta:
//  - the delta is decoded against the original: damage is an answer, a
//    crash or a target beyond the limit is a finding;
//  - the same bytes are then taken as a patched file: encoded against the
//    original, the delta must decode to exactly them.
#include "Vcdiff.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t limit = 65536;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t declared = static_cast<std::size_t>(data[0]) << 8 | data[1];
    const std::size_t originalSize = declared < size - 2 ? declared : size - 2;
    const vcdiff::Bytes original(data + 2, data + 2 + originalSize);
    const vcdiff::Bytes rest(data + 2 + originalSize, data + size);

    const vcdiff::Decoded decoded = vcdiff::decode(original, rest, limit);
    if (decoded.ok() ? decoded.target.size() > limit : decoded.words.empty() || !decoded.target.empty())
        std::abort();

    if (rest.size() <= limit) {
        const vcdiff::Decoded again = vcdiff::decode(original, vcdiff::encode(original, rest), limit);
        if (!again.ok() || again.target != rest)
            std::abort();
    }
    return 0;
}
