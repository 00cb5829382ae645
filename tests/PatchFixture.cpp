/*
 * Prepares the data of the d88patch tests once, hands each test its own copy and works out what
 * the tool should write. SetUpTestSuite builds the sample set, extracts it, edits four files and
 * makes a re-dump, all kept in one static Made that made_ points to when it is complete. SetUp
 * then copies this into the members and writes it into the test's own folder, where the run
 * helpers start the real program. The expected JSON, content and digest words are put together
 * here from the same bytes. A test calls makePatch or writeFolderPatch before it shows or applies
 * "patch".
 */
#include "PatchFixture.h"

#include "HandedFiles.h"
#include "Repack.h"
#include "Sha256.h"
#include "TitleDisk.h"
#include "Wording.h"

#include <algorithm>
#include <utility>

namespace patch_testing {

using testing_support::Program;
using testing_support::RunResult;

namespace {

// redump takes a sector made up wholly of this byte for filler and writes zeros there instead.
constexpr uint8_t builderFill = 0xE5;

// indent is that of the closing brace; the opening one follows a key on its line, so it gets none.
std::string digestJson(const Bytes& bytes, const std::string& indent)
{
    return "{\n" + indent + "  \"size\": " + std::to_string(bytes.size()) + ",\n" + indent + "  \"sha256\": \"" +
           sha256(bytes) + "\"\n" + indent + "}";
}

}  // namespace

std::string withCommas(size_t value)
{
    std::string digits = std::to_string(value);
    // From the right, one comma per three digits: for 4734977 at is 4, then 1, giving 4,734,977,
    // and -2 ends the loop. at is signed so that it can go below zero.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// Works on its own copy, so the caller's images stay as they are. Sectors other than filler keep
// their bytes; only their order and the image's labels change.
std::vector<d88::Image> redump(std::vector<d88::Image> images)
{
    for (size_t i = 0; i < images.size(); ++i) {
        d88::Image& image = images[i];
        image.name = "REDUMP " + std::to_string(i + 1);
        image.writeProtect = 0x10;
        image.trackOrder.clear();
        for (auto& [index, track] : image.tracks) {
            // Inserting at the front turns the order round: tracks 0, 1, 2 are listed as 2, 1, 0.
            image.trackOrder.insert(image.trackOrder.begin(), index);
            std::reverse(track.sectors.begin(), track.sectors.end());
            for (d88::Sector& sector : track.sectors)
                if (std::all_of(sector.data.begin(), sector.data.end(), [](uint8_t b) { return b == builderFill; }))
                    std::fill(sector.data.begin(), sector.data.end(), 0x00);
        }
    }
    return images;
}

std::string expectedJson(const std::string& title, bool grow, const Files& original, const Files& changed)
{
    // Stands for the original of a file that the set does not hold: size 0 and the hash of no
    // bytes.
    static const Bytes none;
    std::string text = "{\n  \"format\": \"d88patch\",\n  \"version\": 1,\n  \"title\": \"" + title +
                       "\",\n  \"grow\": " + (grow ? "true" : "false") + ",\n  \"files\": [";
    bool first = true;
    for (const auto& [name, bytes] : changed) {
        const auto before = original.find(name);
        text += std::string(first ? "" : ",") + "\n    {\n      \"name\": \"" + name + "\",\n      \"original\": " +
                digestJson(before == original.end() ? none : before->second, "      ") + ",\n      \"patched\": " +
                digestJson(bytes, "      ") + "\n    }";
        first = false;
    }
    text += "\n  ],\n  \"unchanged\": [";
    first = true;
    for (const auto& [name, bytes] : original) {
        // A changed file is already listed above with both its digests; each original file appears
        // in just one of the lists.
        if (changed.count(name) != 0)
            continue;
        text += std::string(first ? "" : ",") + "\n    {\n      \"name\": \"" + name + "\",\n      \"size\": " +
                std::to_string(bytes.size()) + ",\n      \"sha256\": \"" + sha256(bytes) + "\"\n    }";
        first = false;
    }
    return text + "\n  ]\n}\n";
}

nlohmann::ordered_json expectedContent(const Texts& texts, bool grow, const Files& original, const Files& changed)
{
    using Json = nlohmann::ordered_json;
    static const Bytes none;
    const auto digest = [](const Bytes& bytes) { return Json{{"size", bytes.size()}, {"sha256", sha256(bytes)}}; };
    // An explicit array, so that an empty list is [] and not null.
    Json files = Json::array();
    for (const auto& [name, bytes] : changed) {
        const auto before = original.find(name);
        files.push_back({{"name", name},
                         {"original", digest(before == original.end() ? none : before->second)},
                         {"patched", digest(bytes)}});
    }
    Json unchanged = Json::array();
    for (const auto& [name, bytes] : original)
        if (changed.count(name) == 0)
            unchanged.push_back({{"name", name}, {"size", bytes.size()}, {"sha256", sha256(bytes)}});
    return {{"title", texts.title},   {"release", texts.release}, {"authors", texts.authors},
            {"notes", texts.notes},   {"grow", grow},             {"files", files},
            {"unchanged", unchanged}};
}

nlohmann::ordered_json contentOf(const Bytes& file)
{
    using Json = nlohmann::ordered_json;
    // Strict, so bytes after the map are an error, and without exceptions: bad input gives a
    // discarded value, which is reported below.
    const Json outer = Json::from_cbor(file, true, false);
    if (outer.is_discarded() || !outer.is_object()) {
        ADD_FAILURE() << "the patch file is not a CBOR map";
        // The failure is recorded without leaving the test, since a fatal assertion cannot be used
        // in a function that returns a value; the caller gets null.
        return Json();
    }
    std::vector<std::string> keys;
    for (const auto& item : outer.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "sha256", "content"}));
    // A missing member gives the default, which fails the comparison instead of throwing.
    EXPECT_EQ(outer.value("format", ""), "d88patch");
    EXPECT_EQ(outer.value("version", 0), 2);
    if (!outer.contains("content") || !outer["content"].is_binary()) {
        ADD_FAILURE() << "content is not a byte string";
        return Json();
    }
    const Bytes content = outer["content"].get_binary();
    EXPECT_EQ(outer.value("sha256", ""), sha256(content));
    return Json::from_cbor(content, true, false);
}

nlohmann::ordered_json withoutDeltas(nlohmann::ordered_json content, std::map<std::string, Bytes>* deltas)
{
    for (auto& file : content["files"]) {
        // A delta that is missing or no byte string is left out of deltas, so the caller finds its
        // name absent.
        if (deltas != nullptr && file.contains("delta") && file["delta"].is_binary())
            (*deltas)[file.value("name", "")] = file["delta"].get_binary();
        file.erase("delta");
    }
    return content;
}

std::string sha256(const Bytes& bytes)
{
    return patch::sha256Hex(bytes);
}

std::string digestWords(const Bytes& bytes)
{
    // Only a size of exactly 1 takes the singular: 0 gives "0 bytes".
    return withCommas(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") + " (sha256 " + sha256(bytes) + ")";
}

// What every test starts from, made once: the files as bytes.
struct PatchFixture::Made {
    std::vector<d88::Image> images;
    Files original, edited, changed;
    Bytes set;
    std::vector<std::string> dumps;
    std::vector<Bytes> dumpBytes;
};

const PatchFixture::Made* PatchFixture::made_ = nullptr;

void PatchFixture::SetUpTestSuite()
{
    // Each test suite derived from the fixture calls this again, and the first one's result serves
    // them all.
    if (made_ != nullptr)
        return;
    static Made made;
    // Starts afresh if an earlier call stopped at the assertion below, which leaves made_ null.
    made = Made();
    const testing_support::TempDir work;
    made.images = d88::titleImages(d88::bundledSampleSet());
    made.set = d88::build(made.images);
    d88::writeFile((work / "set.d88").string(), made.set);
    made.original = testing_support::extractedFiles({work / "set.d88"});
    ASSERT_EQ(made.original.size(), 210u);
    // B02 grows by 812 bytes and B03 shrinks to make the room for it; C05
    // and PROG change in place.
    Files& changed = made.changed;
    changed["B02"] = made.original["B02"];
    changed["B02"].resize(changed["B02"].size() + 812, 0x20);
    changed["B03"] = made.original["B03"];
    changed["B03"].resize(1000);
    changed["C05"] = made.original["C05"];
    // Flipping bits makes the byte differ whatever it was, and keeps the size.
    changed["C05"][3] ^= 0xFF;
    changed["PROG"] = made.original["PROG"];
    changed["PROG"][100] ^= 0x01;
    made.edited = made.original;
    for (const auto& [name, bytes] : changed)
        made.edited[name] = bytes;

    // That the re-dump holds the same files is a test of its own
    // (PatchTest.TheRedumpHoldsTheSameFilesInOtherBytes), not checked here again.
    const std::vector<d88::Image> again = redump(made.images);
    for (size_t i = 0; i < again.size(); ++i) {
        // Image 0 becomes dumps/diskA.d88, and so on, one image to a file.
        made.dumps.push_back("dumps/disk" + std::string(1, static_cast<char>('A' + i)) + ".d88");
        made.dumpBytes.push_back(d88::build(again[i]));
    }
    // Last, so that made_ points only to a finished set.
    made_ = &made;
}

void PatchFixture::SetUp()
{
    // A fatal failure here keeps the test's body from running on empty members.
    ASSERT_NE(made_, nullptr) << "the set every test starts from could not be made";
    images = made_->images;
    original = made_->original;
    edited = made_->edited;
    changed = made_->changed;
    dumps = made_->dumps;
    d88::writeFile((dir / "set.d88").string(), made_->set);
    // The edited files, not the extracted ones: make compares this folder with set.d88.
    writeFolder("FILES", edited);
    fs::create_directories(dir / "dumps");
    for (size_t i = 0; i < dumps.size(); ++i)
        d88::writeFile((dir / dumps[i]).string(), made_->dumpBytes[i]);
}

RunResult PatchFixture::patch(const std::vector<std::string>& args) const
{
    return Program::patcher().run(args, dir.path());
}

RunResult PatchFixture::apply(const std::vector<std::string>& patches, const std::vector<std::string>& d88Files,
                              const std::string& out) const
{
    std::vector<std::string> args = {"apply"};
    args.insert(args.end(), patches.begin(), patches.end());
    args.insert(args.end(), d88Files.begin(), d88Files.end());
    args.insert(args.end(), {"-o", out});
    return patch(args);
}

std::string PatchFixture::console(const std::string& text) const
{
    return Program::patcher().console(text);
}

Files PatchFixture::extract(const std::vector<std::string>& d88Files) const
{
    std::vector<fs::path> paths;
    for (const std::string& file : d88Files)
        paths.push_back(dir / file);
    return testing_support::extractedFiles(paths);
}

std::vector<std::string> PatchFixture::repackLines(const std::string& in, const std::string& folder, bool grow) const
{
    Bytes bytes = d88::readFile((dir / in).string());
    repack::HandedFiles handed;
    // Names that are no title file's are passed over, and the bytes are moved, not copied.
    for (auto& [name, file] : d88::filesIn(dir / folder))
        if (repack::isTitleFileName(name))
            handed[name] = std::move(file);
    repack::Options options;
    options.grow = grow;
    const repack::Outcome outcome = repack::repackBytes(bytes.data(), bytes.size(), handed, options, {in, folder, {}});
    std::vector<std::string> lines;
    for (const repack::DiskChange& change : outcome.changes)
        lines.push_back(repack::describe(change));
    std::vector<repack::Refusal> ofDisks;
    // A negative image marks a refusal that concerns no single disk; those are left out.
    for (const repack::Refusal& refusal : outcome.refusals)
        if (refusal.image >= 0)
            ofDisks.push_back(refusal);
    for (const std::string& line : repack::refusalLines(ofDisks))
        lines.push_back(line);
    return lines;
}

void PatchFixture::writeImages(const std::string& path, const std::vector<d88::Image>& disks) const
{
    // Lets path name a folder that is not there yet.
    fs::create_directories((dir / path).parent_path());
    d88::writeFile((dir / path).string(), d88::build(disks));
}

void PatchFixture::writeFolder(const std::string& path, const Files& files) const
{
    testing_support::writeFolder(dir / path, files);
}

Files PatchFixture::tree(const std::string& path) const
{
    return testing_support::filesUnder(dir / path);
}

std::set<std::string> PatchFixture::names() const
{
    return testing_support::namesIn(dir.path());
}

std::string PatchFixture::makePatch(const std::vector<std::string>& extra)
{
    // Reads set.d88 and FILES from the working folder, so a test that changes the members must
    // write them out first.
    std::vector<std::string> args = {"make", "set.d88", "FILES", "-o", "patch"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult made = patch(args);
    EXPECT_EQ(made.status, 0) << made.err;
    return made.out;
}

void PatchFixture::writeFolderPatch() const
{
    // Empty title and no growth: the damage cases look for this very text and replace it.
    const std::string json = expectedJson("", false, original, changed);
    writeFolder("patch", {{"patch.json", Bytes(json.begin(), json.end())}});
    writeFolder("patch/FILES", changed);
}

nlohmann::ordered_json PatchFixture::contentAt(const std::string& path) const
{
    return contentOf(d88::readFile((dir / path).string()));
}

}  // namespace patch_testing
