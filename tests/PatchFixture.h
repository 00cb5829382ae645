// What the d88patch tests share: the builder's five-disk set as the
// translator has it (one D88 file), its files extracted by the real
// d88extract and edited, and the same set as a player has it, dumped again
// by someone else: one D88 file per disk, with other image names,
// write-protect byte, sector order within tracks, track order in the file
// and filler.
#ifndef D88EXTRACT_TESTS_PATCHFIXTURE_H
#define D88EXTRACT_TESTS_PATCHFIXTURE_H

#include "D88Builder.h"
#include "Folders.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace patch_testing {

using d88::Bytes;
using testing_support::Files;
namespace fs = std::filesystem;

// The images as another dump of the same disks holds them.
std::vector<d88::Image> redump(std::vector<d88::Image> images);

// patch.json as d88patch documents it, for a patch of the changed files
// (their new bytes) over the files d88extract writes from the original set.
std::string expectedJson(const std::string& title, bool grow, const Files& original, const Files& changed);

// A patch file's content as d88patch(1) documents it, its deltas left out;
// title and the texts after it as --title and the others give them.
struct Texts {
    std::string title, release;
    std::vector<std::string> authors;
    std::string notes;
};
nlohmann::ordered_json expectedContent(const Texts& texts, bool grow, const Files& original, const Files& changed);

// The content of the patch file bytes, read as d88patch(1) documents it:
// the outer map's members (format, version, sha256 of content) checked.
nlohmann::ordered_json contentOf(const Bytes& file);

// The content with each file's delta taken out into deltas, by name.
nlohmann::ordered_json withoutDeltas(nlohmann::ordered_json content, std::map<std::string, Bytes>* deltas = nullptr);

// "14,562": thousands separated by commas, as the tools write numbers.
std::string withCommas(size_t value);

// The SHA-256 of bytes, in lowercase hex.
std::string sha256(const Bytes& bytes);

// "3,721 bytes (sha256 ...)", as d88patch names a file's size and hash.
std::string digestWords(const Bytes& bytes);

// Public, for the tables of cases that prepare and check through it. The
// set, its extraction and the re-dump are made once for all the tests; each
// test gets its own copies of them, as files in a folder of its own and as
// the members below, and may change either.
class PatchFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    void SetUp() override;

    testing_support::RunResult patch(const std::vector<std::string>& args) const;
    // d88patch apply PATCH... D88FILE... -o out.
    testing_support::RunResult apply(const std::vector<std::string>& patches, const std::vector<std::string>& d88Files,
                                     const std::string& out) const;
    // The console text as d88patch writes it on its platform.
    std::string console(const std::string& text) const;
    // What the real d88extract leaves in one folder, run on each D88 file in turn.
    Files extract(const std::vector<std::string>& d88Files) const;
    // What d88repack's library call makes of in with folder's files, in its
    // words: each disk's change, or each refusal about a disk.
    std::vector<std::string> repackLines(const std::string& in, const std::string& folder, bool grow = false) const;
    void writeImages(const std::string& path, const std::vector<d88::Image>& disks) const;
    void writeFolder(const std::string& path, const Files& files) const;
    // Every file under path, by its name relative to path ("FILES/B02").
    Files tree(const std::string& path) const;
    // The names in the working folder.
    std::set<std::string> names() const;
    // Makes the patch of edited from set.d88 as "patch"; its standard output.
    std::string makePatch(const std::vector<std::string>& extra = {});
    // Writes the version-1 patch folder of changed over original as "patch",
    // as the d88patch of version 1 made it, with no title.
    void writeFolderPatch() const;
    // The content of the patch file at path.
    nlohmann::ordered_json contentAt(const std::string& path) const;

    testing_support::TempDir dir;
    std::vector<d88::Image> images;  // the set as the translator has it, in set.d88
    Files original;                  // what d88extract writes from it
    Files edited;                    // the translator's FILES: original with changed
    Files changed;                   // the edited files that differ, with their new bytes
    std::vector<std::string> dumps;  // dumps/diskA.d88 .. dumps/diskE.d88, the player's re-dump

private:
    struct Made;
    static const Made* made_;  // null until SetUpTestSuite has made it
};

}  // namespace patch_testing

#endif
