// Every tool on names beyond ASCII: a D88 file, a FILES folder, a patch, an
// output folder and the current folder named in Japanese, with an accent,
// and with a character outside the Basic Multilingual Plane. Each run must
// give what the same run gives with an ASCII name, that name aside: the
// same console bytes, exit status and files. (Under Wine this is the
// Windows programs' wide names, from the command line to every file call.)
#include "D88Builder.h"
#include "Folders.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testing_support::Program;
using testing_support::RunResult;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

using testing_support::Files;

constexpr char plainName[] = "plain";

struct NameCase {
    const char* description;
    const char* name;  // UTF-8
};

const NameCase nameCases[] = {
    {"Japanese", "ゲーム"},
    {"Accented", "Fé"},
    {"OutsideTheBmp", "\xF0\x9D\x84\x9E"},  // U+1D11E, a surrogate pair in UTF-16
};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Files with every name's name part replaced.
Files renamed(const Files& files, const std::string& from, const std::string& to)
{
    Files out;
    for (const auto& [path, bytes] : files)
        out[replaced(path, from, to)] = bytes;
    return out;
}

struct Step {
    const Program& program;
    std::vector<std::string> args;  // NAME stands for the name
};

// The steps of a translator and a player in a folder NAME, with the tools
// on NAME.d88: extract into FILES (and into the current folder with -d),
// report, edit, repack into NAME-out.d88, make the patch file NAME-patch and
// apply it into the folder NAME-applied.
std::vector<Step> steps()
{
    return {
        {Program::get(), {"NAME.d88"}},
        {Program::info(), {"NAME.d88"}},
        {Program::repacker(), {"NAME.d88", "NAME-files", "-o", "NAME-out.d88"}},
        {Program::patcher(), {"make", "NAME.d88", "NAME-files", "-o", "NAME-patch"}},
        {Program::patcher(), {"show", "NAME-patch"}},
        {Program::patcher(), {"apply", "NAME-patch", "NAME.d88", "-o", "NAME-applied"}},
        {Program::get(), {"NAME-out.d88", "-d"}},
    };
}

struct Outcome {
    std::vector<RunResult> results;
    Files files;
};

// The steps in a fresh folder named name, inside the folder root.
Outcome runAll(const fs::path& root, const std::string& name)
{
    const fs::path folder = root / fs::u8path(name);
    fs::create_directories(folder);
    d88::writeFile((folder / fs::u8path(name + ".d88")).string(),
                   d88::build(d88::titleImages(d88::bundledSampleSet())));
    Outcome outcome;
    for (const Step& step : steps()) {
        std::vector<std::string> args;
        for (const std::string& arg : step.args)
            args.push_back(replaced(arg, "NAME", name));
        outcome.results.push_back(step.program.run(args, folder));
        if (outcome.results.size() == 1) {
            // The edit: FILES handed back as NAME-files, B02 grown, B03 cut.
            const fs::path files = folder / fs::u8path(name + "-files");
            fs::rename(folder / "FILES", files);
            std::ofstream(files / "B02", std::ios::binary | std::ios::app) << std::string(812, '\0');
            fs::resize_file(files / "B03", 1000);
        }
    }
    outcome.files = testing_support::filesUnder(folder);
    return outcome;
}

class NamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesTest, EveryToolGivesWhatAnAsciiNameGives)
{
    TempDir root;
    const Outcome plain = runAll(root.path(), plainName);
    const Outcome named = runAll(root.path(), GetParam().name);
    ASSERT_EQ(plain.results.size(), named.results.size());
    for (size_t i = 0; i < plain.results.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(plain.results[i].status, 0) << plain.results[i].err;
        EXPECT_EQ(named.results[i].status, plain.results[i].status);
        EXPECT_EQ(named.results[i].out, replaced(plain.results[i].out, plainName, GetParam().name));
        EXPECT_EQ(named.results[i].err, replaced(plain.results[i].err, plainName, GetParam().name));
    }
    EXPECT_EQ(named.files, renamed(plain.files, plainName, GetParam().name));
    // The steps wrote what they were to: the repacked file, the patch and
    // its application, and a second extraction.
    for (const char* written : {"plain-out.d88", "plain-patch", "plain-applied/plain.d88", "B02"})
        EXPECT_EQ(plain.files.count(written), 1u) << written;
}

INSTANTIATE_TEST_SUITE_P(Names, NamesTest, ::testing::ValuesIn(nameCases),
                         [](const ::testing::TestParamInfo<NameCase>& param) { return param.param.description; });

}  // namespace
