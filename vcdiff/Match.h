// A stretch of the patched bytes found elsewhere: in the original, or
// earlier in the patched bytes themselves.
#ifndef D88EXTRACT_VCDIFF_MATCH_H
#define D88EXTRACT_VCDIFF_MATCH_H

#include <cstdint>

namespace vcdiff {

struct Match {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
};

}  // namespace vcdiff

#endif
