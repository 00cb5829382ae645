// The title's file names, made and read by the one type every tool uses:
// what parses, that every name made parses back to itself, and the order
// d88extract writes files in.
#include "TitleFileName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

using titledisk::TitleFileName;

// Passes the string's own size, so the empty text reaches parse as length 0; name is an out
// parameter that callers read only after a true result.
bool parses(const std::string& text, TitleFileName& name)
{
    return TitleFileName::parse(text.data(), text.size(), name);
}

TEST(TitleFileNameTest, OnlyTheNamesD88extractWritesParse)
{
    // The rows pin the edges: E83 parses but A84 does not, E is the last letter taken, case
    // matters, and an index has exactly two digits, so B3 and B003 both fail.
    const struct {
        const char* text;
        char letter;  // 0: does not parse
        int index;
    } cases[] = {
        {"PROG", 'A', -1}, {"A00", 'A', 0}, {"B03", 'B', 3}, {"E83", 'E', 83}, {"C50", 'C', 50},
        {"A84", 0, 0},     {"F00", 0, 0},   {"@00", 0, 0},   {"c03", 0, 0},    {"Prog", 0, 0},
        {"B3", 0, 0},      {"B003", 0, 0},  {"B0x", 0, 0},   {"PROG1", 0, 0},  {"", 0, 0},
    };
    for (const auto& c : cases) {
        TitleFileName name;
        ASSERT_EQ(parses(c.text, name), c.letter != 0) << c.text;
        // A rejected text has no parts to compare, so the checks below run for accepted names
        // only.
        if (c.letter == 0)
            continue;
        EXPECT_STREQ(name.name(), c.text);
        EXPECT_EQ(name.letter(), c.letter) << c.text;
        EXPECT_EQ(name.disk().number, c.letter - 'A') << c.text;
        EXPECT_EQ(name.index(), c.index) << c.text;
        // PROG carries letter A like A00 does; only its index of -1 sets it apart.
        EXPECT_EQ(name.isSoundDriver(), c.index < 0) << c.text;
    }
    // The length counts: a name followed by a zero byte is another text.
    TitleFileName name;
    EXPECT_FALSE(TitleFileName::parse("B03\0", 4, name));
    // The x lies past the three characters given, so parse must stop at the length and not look
    // for a terminator.
    EXPECT_TRUE(TitleFileName::parse("B03x", 3, name));
}

TEST(TitleFileNameTest, EveryNameMadeParsesBackToItself)
{
    for (char letter = 'A'; letter < 'A' + titledisk::diskCount; ++letter) {
        for (int index = 0; index < titledisk::maxFiles; ++index) {
            const TitleFileName made = TitleFileName::tableFile(letter, index);
            TitleFileName read;
            ASSERT_TRUE(TitleFileName::parse(made.name(), std::strlen(made.name()), read)) << made.name();
            EXPECT_EQ(read.letter(), letter);
            EXPECT_EQ(read.index(), index);
        }
    }
    // The loops above make table files only, so the sound driver's name needs its own round trip.
    TitleFileName read;
    ASSERT_TRUE(parses(TitleFileName::soundDriver().name(), read));
    EXPECT_TRUE(read.isSoundDriver());
}

TEST(TitleFileNameTest, FilesFollowEachOtherWithinADiskOnly)
{
    // Following means the next index on the same disk. C04 after B03 fails on the letter, and A00
    // after PROG fails although -1 + 1 is 0.
    const struct {
        const char* name;
        const char* before;
        bool follows;
    } cases[] = {
        {"B04", "B03", true}, {"B10", "B09", true},  {"B03", "B03", false}, {"B03", "B04", false},
        {"C00", "B83", false}, {"C04", "B03", false}, {"A00", "PROG", false}, {"PROG", "A00", false},
    };
    for (const auto& c : cases) {
        TitleFileName name;
        TitleFileName before;
        ASSERT_TRUE(parses(c.name, name) && parses(c.before, before));
        EXPECT_EQ(name.follows(before), c.follows) << c.name << " after " << c.before;
    }
}

TEST(TitleFileNameTest, ProgIsWrittenFirstThenByDiskAndIndex)
{
    // Listed in the order of writing, which is not that of the text: PROG would sort last by its
    // characters.
    const char* const inOrder[] = {"PROG", "A00", "A01", "A10", "B00", "B83", "E00"};
    for (size_t i = 0; i < std::size(inOrder); ++i) {
        for (size_t j = 0; j < std::size(inOrder); ++j) {
            TitleFileName a;
            TitleFileName b;
            ASSERT_TRUE(parses(inOrder[i], a) && parses(inOrder[j], b));
            // Every pair is tried both ways, and i == j expects false, so the order must be
            // strict, as a sort needs.
            EXPECT_EQ(titledisk::writtenBefore(a, b), i < j) << inOrder[i] << " before " << inOrder[j];
        }
    }
}

}  // namespace
