// d88info's title fingerprint: the same for the translator's one-file set
// and the player's re-dump, one D88 file a disk with other image names,
// filler and sector order; another where one file differs; and always the
// SHA-256 that d88info(1) gives for the folder d88extract writes.
#include "ExpectedSums.h"
#include "JsonDocument.h"
#include "PatchFixture.h"
#include "TitleDisk.h"

namespace {

using namespace patch_testing;
using testing_support::expectedFingerprint;
using testing_support::Json;
using testing_support::Program;

class FingerprintTest : public PatchFixture {
protected:
    Json info(std::vector<std::string> files) const
    {
        files.insert(files.begin(), "--json");
        const testing_support::RunResult result = Program::info().run(files, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        return testing_support::parseJson(Program::info().fromConsole(result.out));
    }
    std::string fingerprint(const std::vector<std::string>& files) const
    {
        return info(files).at("fingerprint").get<std::string>();
    }
    // The sample set with one byte of B02 changed, as changed.d88, and its
    // disk B alone as changedB.d88.
    void writeChangedSet() const
    {
        std::vector<d88::TitleDisk> disks = d88::bundledSampleSet();
        disks.at(1).files.at(2)[7] ^= 0x01;
        const std::vector<d88::Image> changedImages = d88::titleImages(disks);
        writeImages("changed.d88", changedImages);
        writeImages("changedB.d88", {changedImages.at(1)});
    }
};

TEST_F(FingerprintTest, SameFilesSameFingerprintWhateverTheDump)
{
    const std::string ofSet = fingerprint({"set.d88"});
    EXPECT_EQ(ofSet, expectedFingerprint(original));
    const Json perDisk = info(dumps);
    EXPECT_EQ(perDisk.at("fingerprint").get<std::string>(), ofSet);
    // Each disk's own file has the fingerprint of what it alone gives.
    for (size_t i = 0; i < dumps.size(); ++i)
        EXPECT_EQ(perDisk.at("files").at(i).at("fingerprint").get<std::string>(),
                  expectedFingerprint(extract({dumps[i]})))
            << dumps[i];

    // The text says the same, the set's line in the set's summary.
    const std::string one = Program::info().fromConsole(Program::info().run({"set.d88"}, dir.path()).out);
    EXPECT_NE(one.find("\ntitle fingerprint  " + ofSet + "\n"), std::string::npos) << one;
    const std::string several = Program::info().fromConsole(Program::info().run(dumps, dir.path()).out);
    EXPECT_NE(several.find("\n  title fingerprint  " + ofSet + "\n"), std::string::npos) << several;
}

TEST_F(FingerprintTest, OneFileDifferentAnotherFingerprint)
{
    writeChangedSet();
    const std::string ofSet = fingerprint({"set.d88"});
    const std::string ofChanged = fingerprint({"changed.d88"});
    EXPECT_NE(ofChanged, ofSet);
    EXPECT_EQ(ofChanged, expectedFingerprint(extract({"changed.d88"})));
    // A later file's disk replaces the earlier one's files, as in one folder.
    EXPECT_EQ(fingerprint({"set.d88", "changedB.d88"}), ofChanged);
    EXPECT_EQ(fingerprint({"changedB.d88", "set.d88"}), ofSet);
    std::vector<std::string> mixed = dumps;
    mixed[1] = "changedB.d88";
    EXPECT_EQ(fingerprint(mixed), ofChanged);
}

}  // namespace
