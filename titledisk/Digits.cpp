#include "Digits.h"

namespace titledisk {

GroupedDigits grouped(int64_t value)
{
    // Digits from the last one backwards; a comma before each group of
    // three that more digits precede. The magnitude as unsigned holds the
    // most negative value too.
    char reversed[sizeof(GroupedDigits::text)];
    int length = 0;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed[length++] = ',';
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
        reversed[length++] = '-';
    GroupedDigits out;
    for (int i = 0; i < length; ++i)
        out.text[i] = reversed[length - 1 - i];
    out.text[length] = '\0';
    return out;
}

}  // namespace titledisk
