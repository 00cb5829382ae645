// A patch file that is not what it claims, refused as damaged by show and
// apply, before anything is written: its CBOR, its outer map, its content
// and each kind of damaged delta.
#include "PatchFixture.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::RunResult;

namespace patch_testing {

namespace {

using Json = nlohmann::ordered_json;

// The patch file's outer map and content, changed and put together again.
struct Parts {
    // Still holds the old content bytes and the old sha256 until fileOf puts new ones in.
    Json outer;
    Json content;
};

// Decodes twice, because the outer map's content is a byte string whose bytes are a CBOR document
// of their own. from_cbor throws on malformed input, which fails the test, so this is for files
// that makePatch wrote.
Parts partsOf(const Bytes& file)
{
    Parts parts;
    parts.outer = Json::from_cbor(file);
    parts.content = Json::from_cbor(parts.outer["content"].get_binary());
    return parts;
}

// With the content's sha256 made to match, unless keepSha256.
Bytes fileOf(Parts parts, bool keepSha256 = false)
{
    const Bytes content = Json::to_cbor(parts.content);
    // Keeping the old hash makes a mismatch. For the other changes the hash has to follow the
    // content, or the refusal would be for the sha256 instead.
    if (!keepSha256)
        parts.outer["sha256"] = sha256(content);
    parts.outer["content"] = Json::binary(content);
    return Json::to_cbor(parts.outer);
}

// The outer map with one member more: key, then the CBOR item's bytes.
Bytes withMember(Bytes file, const std::string& key, const Bytes& item)
{
    // The count sits in the low five bits of a map's first byte, so 0xA4 becomes 0xA5, and the new
    // member can simply be appended after the four that are there.
    EXPECT_EQ(file[0], 0xA4);  // a map of four
    file[0] = 0xA5;
    // A text string shorter than 24 bytes has its length in its first byte: "format" gives 0x66. A
    // longer key would need another kind of head.
    file.push_back(static_cast<uint8_t>(0x60 + key.size()));
    file.insert(file.end(), key.begin(), key.end());
    file.insert(file.end(), item.begin(), item.end());
    return file;
}

// Writes base 128 with the most significant digit first and the high bit set on each byte but the
// last: 3,721 is 29 * 128 + 9, so it becomes 0x9D 0x09. Zero takes one byte, 0x00.
void appendInteger(Bytes& bytes, uint64_t value)
{
    Bytes digits{static_cast<uint8_t>(value & 0x7F)};
    while ((value >>= 7) != 0)
        digits.insert(digits.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    bytes.insert(bytes.end(), digits.begin(), digits.end());
}

// A delta of one window over the whole original: one COPY of copySize from
// address (instruction 19: COPY, its size after it, mode 0), targetSize
// declared.
Bytes copyDelta(uint64_t originalSize, uint64_t targetSize, uint64_t copySize, uint64_t address)
{
    // One byte of value 19, not nineteen bytes; the copy's size follows it because this
    // instruction carries none of its own.
    Bytes instructions{19};
    appendInteger(instructions, copySize);
    Bytes addresses;
    appendInteger(addresses, address);
    Bytes body;
    // The window's body is put together first, as its length has to be written before it. For a
    // copy of 3,721 bytes from address 0 it takes 10 bytes: 6 of lengths and flags, 3 of
    // instructions, 1 of addresses.
    appendInteger(body, targetSize);
    body.push_back(0);
    appendInteger(body, 0);
    appendInteger(body, instructions.size());
    appendInteger(body, addresses.size());
    body.insert(body.end(), instructions.begin(), instructions.end());
    body.insert(body.end(), addresses.begin(), addresses.end());
    // The VCDIFF signature and version, a header without options, then the mark of a window that
    // copies from a segment of the source file. The two integers after it are that segment's size
    // and its position, 0.
    Bytes delta{0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x01};
    appendInteger(delta, originalSize);
    appendInteger(delta, 0);
    appendInteger(delta, body.size());
    delta.insert(delta.end(), body.begin(), body.end());
    return delta;
}

struct Damage {
    std::string what;
    std::function<Bytes(PatchFixture&, const Bytes& file)> spoil;
    std::string damage;      // after "d88patch: the patch is damaged: "; the start of it for a delta's
    bool whole = true;       // damage is the whole line, else its start
    bool shown = false;      // show cannot see it: only apply, which decodes against the dump
};

// C05 is changed in place: 3,721 bytes before and after.
std::function<Bytes(PatchFixture&, const Bytes&)> withDelta(const std::function<Bytes(PatchFixture&)>& delta)
{
    // Captures by value, since the returned function runs long after withDelta's argument is gone.
    return [=](PatchFixture& f, const Bytes& file) {
        Parts parts = partsOf(file);
        for (Json& entry : parts.content["files"])
            if (entry["name"] == "C05")
                entry["delta"] = Json::binary(delta(f));
        return fileOf(parts);
    };
}

std::vector<Damage> damages()
{
    const std::string c05 = "the delta of C05 does not decode ";
    // The size is asked for when a test runs, because the table is built before any fixture
    // exists. Against C05's 3,721 bytes, address 5000 lies past the end, and a copy of 4,000
    // overruns the declared target.
    const auto size = [](PatchFixture& f) { return static_cast<uint64_t>(f.original["C05"].size()); };
    return {
        {"nesting deeper than a patch",
         [](PatchFixture&, const Bytes& file) {
             Bytes deep(4000, 0x81);  // an array of one, 4,000 times
             // A null closes the innermost array, so the item is well-formed and only its depth is
             // wrong.
             deep.push_back(0xF6);
             return withMember(file, "x", deep);
         },
         "it nests lists and maps deeper than a patch does (4 levels)"},
        {"a key twice",
         [](PatchFixture&, const Bytes& file) {
             // Repeats the value too, so the second key alone is what is wrong. 0x68 is the head
             // of a text of 8 bytes.
             return withMember(file, "format", {0x68, 'd', '8', '8', 'p', 'a', 't', 'c', 'h'});
         },
         "it holds a map with a key twice"},
        {"text that is not UTF-8",
         [](PatchFixture&, const Bytes& file) { return withMember(file, "x", {0x62, 0xFF, 0xFE}); },
         "it holds text that is not UTF-8"},
        {"a tag", [](PatchFixture&, const Bytes& file) { return withMember(file, "x", {0xC1, 0x00}); },
         "it holds a CBOR tag, which a patch never has"},
        {"bytes after its end",
         [](PatchFixture&, const Bytes& file) {
             Bytes longer = file;
             longer.push_back(0);
             return longer;
         },
         "it has bytes after its end"},
        {"cut short", [](PatchFixture&, const Bytes& file) { return Bytes(file.begin(), file.end() - 1); },
         "it is not well-formed CBOR"},
        {"notes changed without their sha256",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             parts.content["notes"] = "Another readme.";
             return fileOf(parts, true);
         },
         "its content does not match its sha256"},
        {"content text that is not UTF-8",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             // A lone 0xFF cannot occur in UTF-8. to_cbor writes the string's bytes as they are,
             // and the hash matches them, so the check of the content's text has to find it.
             parts.content["notes"] = "\xFF";
             return fileOf(parts);
         },
         "its content holds text that is not UTF-8"},
        // The lists are read sorted by name, changed files first.
        {"a changed file listed twice",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             // files lists B02, B03, C05 and PROG, so index 1 is B03.
             parts.content["files"].push_back(parts.content["files"][1]);
             return fileOf(parts);
         },
         "B03 is listed twice in the patch"},
        {"an unchanged file listed twice",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             parts.content["unchanged"].push_back(parts.content["unchanged"][3]);
             return fileOf(parts);
         },
         "A03 is listed twice in the patch"},
        {"a file both changed and unchanged",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             Json unchanged = parts.content["unchanged"][0];
             unchanged["name"] = "C05";
             parts.content["unchanged"].push_back(unchanged);
             return fileOf(parts);
         },
         "C05 is listed twice in the patch"},
        {"a member of another type",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             parts.content["grow"] = "no";
             return fileOf(parts);
         },
         "in the patch's content, grow is not true or false"},
        {"another format",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             // The sha256 covers the content alone, so a changed outer member does not upset it.
             parts.outer["format"] = "xdelta";
             return fileOf(parts);
         },
         "it is not a d88patch file (no map whose format is \"d88patch\")"},
        {"an unknown version",
         [](PatchFixture&, const Bytes& file) {
             Parts parts = partsOf(file);
             parts.outer["version"] = 3;
             return fileOf(parts);
         },
         "it is of a version this d88patch does not know (it knows version 2, and version-1 folders)"},
        {"larger than any patch", [](PatchFixture&, const Bytes&) { return Bytes(4734977, 0); },
         "it is 4,734,977 bytes, larger than any patch of the title can be (4,734,976 bytes)"},
        {"a delta whose address is out of range",
         withDelta([=](PatchFixture& f) { return copyDelta(size(f), size(f), size(f), 5000); }),
         c05 + "(out of range): ", false},
        {"a delta whose sizes overrun", withDelta([=](PatchFixture& f) { return copyDelta(size(f), size(f), 4000, 0); }),
         c05 + "(lengths mismatch): ", false},
        {"a delta whose target is too large",
         withDelta([=](PatchFixture& f) { return copyDelta(size(f), 400000, 400000, 0); }), c05 + "(too large): ",
         false},
        {"a delta cut short",
         withDelta([=](PatchFixture& f) {
             // Begins as a delta that decodes, then loses its last byte, which is the whole
             // address section.
             Bytes delta = copyDelta(size(f), size(f), size(f), 0);
             delta.pop_back();
             return delta;
         }),
         c05 + "(truncated): ", false},
        {"a delta that gives other bytes",
         withDelta([=](PatchFixture& f) { return copyDelta(size(f), size(f), size(f), 0); }),
         "", true, true},
    };
}

class DamagedPatchFileTest : public PatchFixture, public ::testing::WithParamInterface<Damage> {};

// Google Test finds this through the namespace of Damage and names the case in its output, where
// it would otherwise dump the object's bytes.
void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.what;
}

TEST_P(DamagedPatchFileTest, IsRefusedByShowAndApply)
{
    const Damage& damage = GetParam();
    makePatch();
    const Bytes spoilt = damage.spoil(*this, d88::readFile((dir / "patch").string()));
    d88::writeFile((dir / "patch").string(), spoilt);
    std::string words = damage.damage;
    // The COPY of the whole original decodes without an error but yields the original C05. The two
    // digests then differ only in their sha256, as the edit in place kept the size.
    if (damage.shown)
        words = "the delta of C05 gives " + digestWords(original["C05"]) +
                ", not the patched file the patch lists, " + digestWords(changed["C05"]);
    const std::string line = "d88patch: the patch is damaged: " + words;
    std::vector<std::vector<std::string>> runs = {{"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"}};
    if (!damage.shown)
        runs.push_back({"show", "patch"});
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0]);
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Where show sees the damage, apply too stops with that one line; the delta that only
        // apply can refute is followed by "nothing written".
        if (damage.whole) {
            EXPECT_EQ(result.err, console(line + "\n" + (damage.shown ? "d88patch: nothing written\n" : "")));
        } else {
            // rfind from position 0 can match only at the start, so 0 means that the line begins
            // with these words.
            EXPECT_EQ(result.err.rfind(console(line), 0), 0u) << result.err;
        }
    }
    if (damage.shown) {
        EXPECT_EQ(patch({"show", "patch"}).status, 0);
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedPatchFileTest, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             return testing_support::testName(param.param.what);
                         });

// apply reads what xdelta3 -e -S none writes: its application header
// skipped, its Adler-32 checksum checked.
TEST_F(PatchFixture, DeltasXdelta3WritesApply)
{
    if (std::string(XDELTA3_PROGRAM).empty())
        GTEST_SKIP() << "xdelta3 is not installed";
    makePatch();
    // Only the deltas are exchanged; names, sizes and hashes stay those d88patch wrote, so
    // xdelta3's deltas are held to the same results.
    Parts parts = partsOf(d88::readFile((dir / "patch").string()));
    for (Json& entry : parts.content["files"]) {
        const std::string name = entry["name"];
        d88::writeFile((dir / "x.original").string(), original[name]);
        d88::writeFile((dir / "x.patched").string(), changed[name]);
        // -f lets each round overwrite the x.delta of the one before; the relative names are
        // resolved in the test's folder.
        const RunResult made = testing_support::runProcess(
            {XDELTA3_PROGRAM, "-e", "-f", "-S", "none", "-s", "x.original", "x.patched", "x.delta"}, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        entry["delta"] = Json::binary(d88::readFile((dir / "x.delta").string()));
    }
    for (const char* name : {"x.original", "x.patched", "x.delta"})
        fs::remove(dir / name);
    d88::writeFile((dir / "theirs").string(), fileOf(parts));
    std::vector<std::string> args = {"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "ours"};
    ASSERT_EQ(patch(args).status, 0);
    args[1] = "theirs";
    args[6] = "out";
    const RunResult result = patch(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(tree("out"), tree("ours"));
}

}  // namespace

}  // namespace patch_testing
