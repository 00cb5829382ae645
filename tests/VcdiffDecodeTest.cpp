// The VCDIFF decoder on deltas written field by field: the kinds of
// window it reads, and every kind of damage refused with its kind.
#include "Adler32.h"
#include "CodeTable.h"
#include "Format.h"
#include "Integers.h"
#include "TestSupport.h"
#include "Vcdiff.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using vcdiff::Bytes;
using vcdiff::Damage;
using vcdiff::Op;

namespace {

// Limit given to decode unless a case sets its own. The targets here are a few dozen bytes at
// most, so it decides nothing until a case lowers it.
constexpr std::size_t diskFileArea = 368640;

Bytes text(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

// An integer field as written, or any bytes in its place.
struct Integer {
    // The converting constructor is implicit so that a case can assign a plain number, as in
    // segmentSize = 33, and have it encoded. The one taking raw bytes is explicit and writes them
    // unchecked, which lets tooWide stand where no std::uint64_t could produce it.
    Bytes bytes;
    Integer(std::uint64_t value) { vcdiff::appendInteger(bytes, value); }
    explicit Integer(Bytes raw) : bytes(std::move(raw)) {}
};

// 2^70: eleven bytes, beyond 64 bits.
const Integer tooWide(Bytes{0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00});

// Finds the code table's byte for one instruction, with an empty second half. Size 0 asks for the
// code whose size follows as an integer in the instructions, so callers must append that integer
// themselves.
std::uint8_t code(Op op, int size, int mode = 0)
{
    const vcdiff::Instruction instruction{op, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(mode)};
    return static_cast<std::uint8_t>(vcdiff::findCode(instruction, {}));
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 32 characters, no two alike, so a copy from a wrong address shows up in the target. The default
// segmentSize and the addresses in the cases below count on this length.
const Bytes original = text("0123456789ABCDEFGHIJKLMNOPQRSTUV");

// A window; lengths left out are those of what follows.
struct Window {
    // The defaults form a window that decodes: the segment is the whole original, and 25 is the 16
    // + 3 + 6 bytes of the three instructions. A case that changes one part must adjust the
    // others, or leave them for the damage it wants.
    std::uint8_t indicator = vcdiff::windowFromSource;
    Integer segmentSize = 32;
    Integer segmentPosition = 0;
    // Set only to make a length disagree with the bytes that follow. Left empty, it is computed in
    // bytes(), so changing data, instructions or addresses keeps the window consistent.
    std::optional<Integer> length;
    Integer targetSize = 25;
    std::uint8_t sections = 0;  // the delta indicator
    std::optional<Integer> dataLength;
    std::optional<Integer> instructionsLength;
    std::optional<Integer> addressesLength;
    std::uint32_t checksum = 0;  // written when the indicator asks for one
    // Copy 16 from 8, add "xyz", copy 6 from the "xyz" just added: the
    // copy runs on into its own bytes.
    Bytes data = text("xyz");
    Bytes instructions{code(Op::copy, 16), code(Op::add, 3), code(Op::copy, 6)};
    // Addresses count through the segment first and then through the target being built. "xyz"
    // therefore starts at 32 + 16 = 48. When the last copy begins, the position is 51 and only
    // three bytes lie ahead of 48, so the copy reads x, y, z and then the ones it has just
    // written.
    Bytes addresses = cat({Integer(8).bytes, Integer(32 + 16).bytes});

    Bytes bytes() const
    {
        // The body is built first because the window's length counts from the target size to the
        // end of the addresses. The indicator, the segment fields and the length itself are not
        // part of it.
        Bytes body = cat({targetSize.bytes, {sections}, dataLength.value_or(data.size()).bytes,
                          instructionsLength.value_or(instructions.size()).bytes,
                          addressesLength.value_or(addresses.size()).bytes});
        // The checksum goes between the three section lengths and the sections, most significant
        // byte first: 0x11E60398 is written as 11 E6 03 98.
        if (indicator & vcdiff::windowChecksum)
            for (int shift = 24; shift >= 0; shift -= 8)
                body.push_back(static_cast<std::uint8_t>(checksum >> shift));
        body = cat({body, data, instructions, addresses});
        Bytes window{indicator};
        // The segment's size and position are written once if either bit is set, and left out
        // otherwise, so a window without a segment has its length right after the indicator.
        if (indicator & (vcdiff::windowFromSource | vcdiff::windowFromTarget))
            window = cat({window, segmentSize.bytes, segmentPosition.bytes});
        return cat({window, length.value_or(body.size()).bytes, body});
    }
};
// What the default window rebuilds from original: 16 characters from index 8, "8" to "N", then the
// added "xyz", then the six bytes of the overlapping copy.
const Bytes baseTarget = text("89ABCDEFGHIJKLMNxyzxyzxyz");

struct Delta {
    // The magic's four bytes, the last of them the version, then a header indicator of 0. The
    // damage cases rely on this layout when they overwrite header[3] and header[4].
    Bytes header = cat({Bytes(std::begin(vcdiff::magic), std::end(vcdiff::magic)), {0}});
    std::vector<Window> windows{Window{}};
    Bytes trailing;
    std::size_t cut = 0;  // bytes taken off the end

    Bytes bytes() const
    {
        Bytes all = header;
        for (const Window& window : windows)
            all = cat({all, window.bytes()});
        all = cat({all, trailing});
        // The cut comes after everything else is joined, so it can reach back through trailing
        // bytes and windows into the header. It must not exceed the total, or the unsigned
        // subtraction wraps.
        all.resize(all.size() - cut);
        return all;
    }
};

struct Readable {
    std::string what;
    Delta delta;
    Bytes target;
    std::size_t limit = diskFileArea;
};

Delta withApplicationHeader()
{
    Delta delta;
    // The indicator bit announces the field, so a length and that many bytes must follow. The 9 is
    // the length of "file.bin/"; with a wrong count the first window would be read from the wrong
    // byte.
    delta.header = cat({Bytes(std::begin(vcdiff::magic), std::end(vcdiff::magic)),
                        {vcdiff::headerApplicationData}, Integer(9).bytes, text("file.bin/")});
    return delta;
}

Delta withChecksum(std::uint32_t checksum)
{
    Delta delta;
    // The bit is needed as well as the value: without it Window::bytes() leaves the checksum out.
    delta.windows[0].indicator |= vcdiff::windowChecksum;
    delta.windows[0].checksum = checksum;
    return delta;
}

// Window 1 adds "abcd" with no segment; window 2 copies it from the
// target rebuilt so far and runs 5 'z'.
Delta targetSegment()
{
    Window first;
    first.indicator = 0;
    first.targetSize = 4;
    first.data = text("abcd");
    first.instructions = {code(Op::add, 4)};
    // An add takes no address. The default addresses would be left over, which the decoder refuses
    // as a mismatch.
    first.addresses = {};
    Window second;
    second.indicator = vcdiff::windowFromTarget;
    second.segmentSize = 4;
    second.segmentPosition = 0;
    second.targetSize = 9;
    second.data = text("z");
    // The run has the code for size 0, so its size 5 follows in the instructions, while the byte
    // it repeats is the single "z" in the data section. 4 + 5 gives the target size 9.
    second.instructions = cat({{code(Op::copy, 4), code(Op::run, 0)}, Integer(5).bytes});
    second.addresses = Integer(0).bytes;
    Delta delta;
    delta.windows = {first, second};
    return delta;
}

// Copies of 4 from 8 (self), 12 (near: 4 past the first), 8 again (same:
// one byte) and 0 (here: 44 back from 32 + 12).
Delta addressModes()
{
    Delta delta;
    Window& window = delta.windows[0];
    window.targetSize = 16;
    window.data = {};
    // The order matters, since copies fill the address caches. Mode 2 adds its 4 to the 8
    // remembered from the first copy, giving 12. Mode 6 looks up the byte 8 in the same cache,
    // which holds address 8 only because that first copy came before. Mode 1 subtracts from the
    // current position, 44 - 44 = 0.
    window.instructions = {code(Op::copy, 4, 0), code(Op::copy, 4, 2), code(Op::copy, 4, 6), code(Op::copy, 4, 1)};
    window.addresses = Bytes{8, 4, 8, 44};
    return delta;
}

Delta emptyWindow()
{
    Delta delta;
    Window& window = delta.windows[0];
    window.indicator = 0;
    window.targetSize = 0;
    // The three sections must be emptied too: with a target size of 0, any instruction left here
    // would run past it.
    window.data = window.instructions = window.addresses = {};
    return delta;
}

std::vector<Readable> readables()
{
    // The last case pins the limit as inclusive: 25 bytes pass under a limit of 25. Its
    // counterpart among the damaged deltas gives the same delta a limit of 24.
    return {
        {"Copies from the source and the window itself", Delta{}, baseTarget},
        {"An application header skipped", withApplicationHeader(), baseTarget},
        {"A right checksum", withChecksum(vcdiff::adler32(baseTarget.data(), baseTarget.size())), baseTarget},
        {"A target segment from the window before, and a run", targetSegment(), text("abcdabcdzzzzz")},
        {"Every address mode", addressModes(), text("89ABCDEF89AB0123")},
        {"An empty window", emptyWindow(), {}},
        {"A target as large as the limit", Delta{}, baseTarget, baseTarget.size()},
    };
}

// GoogleTest picks this up by argument-dependent lookup and prints the description instead of the
// struct's raw bytes.
void PrintTo(const Readable& readable, std::ostream* out) { *out << readable.what; }

class ReadableDeltaTest : public ::testing::TestWithParam<Readable> {};

TEST_P(ReadableDeltaTest, RebuildsItsTarget)
{
    const vcdiff::Decoded decoded = vcdiff::decode(original, GetParam().delta.bytes(), GetParam().limit);
    // An assertion that ends the test, so a refused delta reports its damage and words without a
    // second failure about its target.
    ASSERT_TRUE(decoded.ok()) << vcdiff::damageName(decoded.damage) << ": " << decoded.words;
    EXPECT_EQ(decoded.target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Vcdiff, ReadableDeltaTest, ::testing::ValuesIn(readables()),
                         [](const ::testing::TestParamInfo<Readable>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and rejects duplicates, so the descriptions go through
                             // testName and must stay distinct.
                             return testing_support::testName(param.param.what);
                         });

struct Damaged {
    std::string what;
    // Applied to a fresh default Delta, which decodes, so the refusal comes from this change or
    // from the limit.
    std::function<void(Delta&)> change;
    Damage damage;
    std::size_t limit = diskFileArea;
};

std::vector<Damaged> damagedDeltas()
{
    using vcdiff::windowChecksum;
    using vcdiff::windowFromSource;
    using vcdiff::windowFromTarget;
    // Most numbers sit one step beyond what is valid. A segment of 16 at 17 ends at 33, past the
    // original's 32. Address 32 + 19 is the very position the last copy writes to, where no byte
    // exists yet. Limit 24 is one short of the 25-byte target, and 49 one short of two such
    // windows, so the limit has to count the whole target and not each window alone.
    return {
        {"Bytes that are not VCDIFF", [](Delta& d) { d.header[0] = 'P'; }, Damage::notVcdiff},
        {"A version other than 0", [](Delta& d) { d.header[3] = 1; }, Damage::notVcdiff},
        {"A delta shorter than its magic", [](Delta& d) { d = Delta{}; d.windows = {}; d.cut = 3; },
         Damage::notVcdiff},
        {"A header alone", [](Delta& d) { d.windows = {}; }, Damage::truncated},
        {"A code table of its own", [](Delta& d) { d.header[4] = vcdiff::headerCodeTable; }, Damage::unsupported},
        {"Secondary compression in the header",
         [](Delta& d) { d.header[4] = vcdiff::headerSecondaryCompression; }, Damage::unsupported},
        {"An unknown header indicator bit", [](Delta& d) { d.header[4] = 0x08; }, Damage::unsupported},
        {"An application header longer than the delta",
         [](Delta& d) { d.header = cat({d.header, Integer(1000).bytes}); d.header[4] = vcdiff::headerApplicationData; },
         Damage::truncated},
        {"Compressed sections", [](Delta& d) { d.windows[0].sections = 0x01; }, Damage::unsupported},
        {"An unknown window indicator bit", [](Delta& d) { d.windows[0].indicator |= 0x08; }, Damage::unsupported},
        {"Both a source and a target segment",
         [](Delta& d) { d.windows[0].indicator = windowFromSource | windowFromTarget; }, Damage::unsupported},
        {"A source segment longer than the original", [](Delta& d) { d.windows[0].segmentSize = 33; },
         Damage::outOfRange},
        {"A source segment running past the original's end",
         [](Delta& d) { d.windows[0].segmentSize = 16; d.windows[0].segmentPosition = 17; }, Damage::outOfRange},
        {"A segment position beyond 64 bits", [](Delta& d) { d.windows[0].segmentPosition = tooWide; },
         Damage::overflow},
        {"A target segment before anything is rebuilt",
         [](Delta& d) { d.windows[0].indicator = windowFromTarget; d.windows[0].segmentSize = 1; },
         Damage::outOfRange},
        {"A copy address at the current position",
         [](Delta& d) { d.windows[0].addresses = cat({Integer(8).bytes, Integer(32 + 19).bytes}); },
         Damage::outOfRange},
        {"A copy address further back than the segment's start",
         [](Delta& d) {
             // Mode 1 counts back from the current position, which is 32 at the first instruction:
             // 33 back would be one byte before the segment. The second address stays valid at 48.
             d.windows[0].instructions[0] = code(Op::copy, 16, 1);
             d.windows[0].addresses = cat({Integer(33).bytes, Integer(48).bytes});
         },
         Damage::outOfRange},
        {"A near address beyond 64 bits",
         [](Delta& d) {
             d.windows[0].instructions[2] = code(Op::copy, 6, 2);
             // Near mode adds this to the remembered 8. The field fits 64 bits, but UINT64_MAX - 3
             // + 8 wraps to 4, an address that would look valid. The sum has to be checked for
             // wrapping, and the result is outOfRange, not overflow.
             d.windows[0].addresses = cat({Integer(8).bytes, Integer(UINT64_MAX - 3).bytes});
         },
         Damage::outOfRange},
        {"A copy address beyond 64 bits",
         [](Delta& d) { d.windows[0].addresses = cat({tooWide.bytes, Integer(48).bytes}); }, Damage::overflow},
        {"A target larger than the limit", [](Delta&) {}, Damage::tooLarge, 24},
        {"A second window past the limit", [](Delta& d) { d.windows.push_back(Window{}); }, Damage::tooLarge, 49},
        {"A target size beyond 64 bits", [](Delta& d) { d.windows[0].targetSize = tooWide; }, Damage::overflow},
        {"A window longer than the delta", [](Delta& d) { d.windows[0].length = 100; }, Damage::truncated},
        {"A delta cut inside its window", [](Delta& d) { d.cut = 1; }, Damage::truncated},
        {"A delta cut inside a window's header", [](Delta& d) { d.windows = {}; d.trailing = {windowFromSource, 32}; },
         Damage::truncated},
        {"A stray byte after the last window", [](Delta& d) { d.trailing = {0}; }, Damage::truncated},
        {"Garbage after the last window", [](Delta& d) { d.trailing = text("junk"); }, Damage::unsupported},
        {"Sections longer than the window", [](Delta& d) { d.windows[0].dataLength = 4; }, Damage::mismatch},
        {"Sections shorter than the window", [](Delta& d) { d.windows[0].addressesLength = 1; }, Damage::mismatch},
        {"A section length beyond 64 bits", [](Delta& d) { d.windows[0].instructionsLength = tooWide; },
         Damage::overflow},
        {"An instruction running past the target size", [](Delta& d) { d.windows[0].targetSize = 24; },
         Damage::mismatch},
        {"Instructions for fewer bytes than the target size", [](Delta& d) { d.windows[0].targetSize = 26; },
         Damage::mismatch},
        {"An add beyond the data section", [](Delta& d) { d.windows[0].data = text("xy"); }, Damage::mismatch},
        {"A run beyond the data section",
         [](Delta& d) {
             d.windows[0].data = {};
             // The run's size equals the target size and the addresses are emptied, so the missing
             // data byte is the only thing wrong.
             d.windows[0].instructions = cat({{code(Op::run, 0)}, Integer(25).bytes});
             d.windows[0].addresses = {};
         },
         Damage::mismatch},
        {"A copy beyond the addresses section", [](Delta& d) { d.windows[0].addresses = Integer(8).bytes; },
         Damage::truncated},
        {"Data left over", [](Delta& d) { d.windows[0].data = text("xyzw"); }, Damage::mismatch},
        {"Addresses left over", [](Delta& d) { d.windows[0].addresses.push_back(0); }, Damage::mismatch},
        {"An instruction size beyond 64 bits",
         [](Delta& d) { d.windows[0].instructions = cat({{code(Op::add, 0)}, tooWide.bytes}); }, Damage::overflow},
        {"Instructions ending inside a size",
         [](Delta& d) { d.windows[0].instructions = {code(Op::copy, 16), code(Op::add, 3), code(Op::copy, 0)}; },
         Damage::truncated},
        {"A wrong checksum",
         [](Delta& d) {
             d.windows[0].indicator |= windowChecksum;
             // The right sum with its lowest bit flipped. The contents decode without trouble, so
             // the checksum alone causes the refusal.
             d.windows[0].checksum = vcdiff::adler32(baseTarget.data(), baseTarget.size()) ^ 1;
         },
         Damage::badChecksum},
    };
}

void PrintTo(const Damaged& damaged, std::ostream* out) { *out << damaged.what; }

class DamagedDeltaTest : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedDeltaTest, IsRefusedWithItsKind)
{
    Delta delta;
    GetParam().change(delta);
    const vcdiff::Decoded decoded = vcdiff::decode(original, delta.bytes(), GetParam().limit);
    // Expectations that let the test go on, so one run shows the kind, the words and the target
    // together.
    EXPECT_EQ(decoded.damage, GetParam().damage) << vcdiff::damageName(decoded.damage) << ": " << decoded.words;
    EXPECT_FALSE(decoded.words.empty());
    // A refusal must hand back no partial target, even when bytes were rebuilt before the damage
    // was met, as with a wrong checksum or a second window over the limit.
    EXPECT_TRUE(decoded.target.empty());
}

INSTANTIATE_TEST_SUITE_P(Vcdiff, DamagedDeltaTest, ::testing::ValuesIn(damagedDeltas()),
                         [](const ::testing::TestParamInfo<Damaged>& param) {
                             return testing_support::testName(param.param.what);
                         });

TEST(VcdiffAdler32Test, MatchesTheKnownSums)
{
    const Bytes wikipedia = text("Wikipedia");
    // The low half is 1 plus the nine character codes, 920 or 0x398; the high half adds up the low
    // half after each character, 4582 or 0x11E6.
    EXPECT_EQ(vcdiff::adler32(wikipedia.data(), wikipedia.size()), 0x11E60398u);
    // No bytes leave the starting sums, low 1 and high 0, and the null pointer must not be read.
    EXPECT_EQ(vcdiff::adler32(nullptr, 0), 1u);
    // Long enough for the sums to be reduced on the way.
    const Bytes ones(100000, 0xFF);
    // Unreduced, the high sum would pass 10^12, far beyond 32 bits. The low one is 1 + 100000 *
    // 255 = 25500001, which modulo 65521 is 12332, or 0x302C.
    EXPECT_EQ(vcdiff::adler32(ones.data(), ones.size()), 0x149A302Cu);
}

}  // namespace
