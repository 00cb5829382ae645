// The set's files as d88extract leaves them: each D88 file's folder and the
// one folder of them all keep, of a name written twice, the file written
// last, and find every file by its name.
#include "D88Builder.h"
#include "TitleDisk.h"
#include "TitleSet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using d88::Bytes;
using d88::TitleDisk;

// What d88extract writes from disks, extracted in turn into one folder.
using Expected = std::map<std::string, Bytes>;

void writeInto(const std::vector<TitleDisk>& disks, Expected& folder)
{
    for (const TitleDisk& disk : disks)
        for (const auto& [name, bytes] : d88::expectedFiles(disk))
            folder[name] = bytes;
}

patch::D88Input inputOf(const std::string& name, const std::vector<TitleDisk>& disks)
{
    const Bytes bytes = d88::build(d88::titleImages(disks));
    return {name, name, patch::D88Bytes(bytes.begin(), bytes.end())};
}

void expectFolder(const std::vector<patch::D88Input>& inputs, const patch::Folder& folder, const Expected& expected,
                  const std::string& which)
{
    ASSERT_EQ(folder.size(), expected.size()) << which;
    auto want = expected.begin();
    for (const patch::FolderFile& file : folder) {
        EXPECT_EQ(file.name, want->first) << which;
        EXPECT_EQ(file.file.digest, patch::digestOf(want->second)) << which << " " << file.name;
        EXPECT_EQ(patch::bytesIn(inputs, folder, file.name), want->second) << which << " " << file.name;
        ++want;
    }
}

// One D88 file with disks A and B, and one that holds disk B twice, each
// copy with other files than the first's, the later one with fewer files.
TEST(TitleSetTest, AFileWrittenTwiceIsTheOneWrittenLast)
{
    const TitleDisk system = d88::randomDisk(1, {700, 300, 1200}, 1);
    const TitleDisk first = d88::randomDisk(3, {500, 900, 400, 600}, 2);
    const TitleDisk second = d88::randomDisk(3, {800, 200, 1000}, 3);
    const TitleDisk third = d88::randomDisk(3, {300, 1100}, 4);
    const std::vector<std::vector<TitleDisk>> inputDisks{{system, first}, {second, third}};
    const std::vector<patch::D88Input> inputs{inputOf("one.d88", inputDisks[0]), inputOf("two.d88", inputDisks[1])};

    patch::TitleSet set;
    ASSERT_EQ(patch::readSet(inputs, set).contents, repack::Contents::titleDisks);
    ASSERT_EQ(set.folders.size(), 2u);
    Expected together;
    for (size_t i = 0; i < inputs.size(); ++i) {
        Expected alone;
        writeInto(inputDisks[i], alone);
        writeInto(inputDisks[i], together);
        expectFolder(inputs, set.folders[i], alone, inputs[i].name);
    }
    expectFolder(inputs, patch::oneFolder(set), together, "one folder");
}

TEST(TitleSetTest, NamesNoFolderHoldsAreNotFoundAndNamesTheDisksListAre)
{
    const TitleDisk system = d88::randomDisk(1, {700, 300}, 1);
    const TitleDisk data = d88::randomDisk(4, {500, 900, 400}, 2);
    const std::vector<patch::D88Input> inputs{inputOf("one.d88", {system}), inputOf("two.d88", {data})};
    patch::TitleSet set;
    ASSERT_EQ(patch::readSet(inputs, set).contents, repack::Contents::titleDisks);

    struct Case {
        size_t input;
        std::string name;
        bool held;  // in the input's folder, and listed by its disk
    };
    for (const Case& c : std::vector<Case>{
             {0, "PROG", true},
             {0, "A00", true},
             {0, "A01", true},
             {0, "A02", false},
             {0, "C00", false},
             {1, "C00", true},
             {1, "C02", true},
             {1, "C03", false},
             {1, "A00", false},
             {1, "PROG", false},
             {0, "", false},
             {0, "ZZZ", false},
         }) {
        const std::string what = std::to_string(c.input) + " " + c.name;
        EXPECT_EQ(patch::fileIn(set.folders[c.input], c.name) != nullptr, c.held) << what;
        EXPECT_EQ(set.lists(c.input, c.name), c.held) << what;
        if (!c.held) {
            EXPECT_EQ(patch::digestIn(set.folders[c.input], c.name), patch::digestOf(Bytes())) << what;
            EXPECT_TRUE(patch::bytesIn(inputs, set.folders[c.input], c.name).empty()) << what;
        }
    }
}

}  // namespace
