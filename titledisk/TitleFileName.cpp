/*
 * Makes, parses and orders the names of the title's files. index_ decides the kind: soundDriver
 * leaves it at -1 and tableFile sets it. parse builds its result through these two, so a parsed
 * name equals a made one.
 */
#include "TitleFileName.h"

#include <cstring>

namespace titledisk {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

TitleFileName TitleFileName::soundDriver()
{
    TitleFileName name;
    // The size includes the terminating null, which parse leaves out of its comparison.
    std::memcpy(name.text_, soundDriverName, sizeof soundDriverName);
    return name;
}

TitleFileName TitleFileName::tableFile(char letter, int index)
{
    TitleFileName name;
    name.text_[0] = letter;
    name.text_[1] = static_cast<char>('0' + index / 10);
    name.text_[2] = static_cast<char>('0' + index % 10);
    name.index_ = index;
    return name;
}

bool TitleFileName::parse(const char* text, size_t length, TitleFileName& name)
{
    if (length == sizeof soundDriverName - 1 && std::memcmp(text, soundDriverName, length) == 0) {
        name = soundDriver();
        return true;
    }
    // The length is tested first, so text needs no terminator.
    if (length != 3 || text[0] < 'A' || text[0] >= 'A' + diskCount || !isDigit(text[1]) || !isDigit(text[2]))
        return false;
    const int index = (text[1] - '0') * 10 + (text[2] - '0');
    if (index >= maxFiles)
        return false;
    name = tableFile(text[0], index);
    return true;
}

bool TitleFileName::follows(const TitleFileName& before) const
{
    return !isSoundDriver() && !before.isSoundDriver() && letter() == before.letter() && index_ == before.index_ + 1;
}

bool writtenBefore(const TitleFileName& a, const TitleFileName& b)
{
    // Two sound drivers compare false both ways, as a strict ordering for sorting requires.
    if (a.isSoundDriver() || b.isSoundDriver())
        return a.isSoundDriver() && !b.isSoundDriver();
    return a.letter() != b.letter() ? a.letter() < b.letter() : a.index() < b.index();
}

}  // namespace titledisk
