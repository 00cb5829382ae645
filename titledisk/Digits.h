// Numbers as every tool's text report writes them: "262,487", thousands
// separated by commas. Allocation-free, so that d88info writes them as
// d88repack and d88patch do (repack's withCommas is this, as a string).
#ifndef D88EXTRACT_TITLEDISK_DIGITS_H
#define D88EXTRACT_TITLEDISK_DIGITS_H

#include <cstdint>

namespace titledisk {

struct GroupedDigits {
    char text[28];  // "-9,223,372,036,854,775,808" and its end
};

GroupedDigits grouped(int64_t value);

}  // namespace titledisk

#endif
