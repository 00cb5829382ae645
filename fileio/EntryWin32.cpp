// The wide command line in UTF-8, without dynamic memory (the extractor
// has none): a Windows command line holds at most 32,767 UTF-16 units, and
// each gives at most 3 bytes of UTF-8, so every argument, each with its
// end, fits the static room below.
#include "ProgramEntry.h"

#include "WideNames.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr size_t commandLineUnits = 32768;
char argumentBytes[commandLineUnits * 3 + commandLineUnits];
// Arguments are parted by at least one character, hence half as many.
char* arguments[commandLineUnits / 2 + 2];

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    size_t used = 0;
    int count = 0;
    for (; count < argc && count < static_cast<int>(sizeof arguments / sizeof arguments[0]) - 1; ++count) {
        char* room = argumentBytes + used;
        const size_t left = sizeof argumentBytes - used;
        if (!fileio::sys::toUtf8(argv[count], room, left))
            break;
        arguments[count] = room;
        used += std::strlen(room) + 1;
    }
    arguments[count] = nullptr;
    return programMain(count, arguments);
}
