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

constexpr uint8_t builderFill = 0xE5;

std::string digestJson(const Bytes& bytes, const std::string& indent)
{
    return "{\n" + indent + "  \"size\": " + std::to_string(bytes.size()) + ",\n" + indent + "  \"sha256\": \"" +
           sha256(bytes) + "\"\n" + indent + "}";
}

}  // namespace

std::string withCommas(size_t value)
{
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::vector<d88::Image> redump(std::vector<d88::Image> images)
{
    for (size_t i = 0; i < images.size(); ++i) {
        d88::Image& image = images[i];
        image.name = "REDUMP " + std::to_string(i + 1);
        image.writeProtect = 0x10;
        image.trackOrder.clear();
        for (auto& [index, track] : image.tracks) {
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
        if (changed.count(name) != 0)
            continue;
        text += std::string(first ? "" : ",") + "\n    {\n      \"name\": \"" + name + "\",\n      \"size\": " +
                std::to_string(bytes.size()) + ",\n      \"sha256\": \"" + sha256(bytes) + "\"\n    }";
        first = false;
    }
    return text + "\n  ]\n}\n";
}

std::string sha256(const Bytes& bytes)
{
    return patch::sha256Hex(bytes);
}

std::string digestWords(const Bytes& bytes)
{
    return withCommas(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") + " (sha256 " + sha256(bytes) + ")";
}

void PatchFixture::SetUp()
{
    images = d88::titleImages(d88::bundledSampleSet());
    writeImages("set.d88", images);
    original = extract({"set.d88"});
    ASSERT_EQ(original.size(), 210u);
    // B02 grows by 812 bytes and B03 shrinks to make the room for it; C05
    // and PROG change in place.
    changed["B02"] = original["B02"];
    changed["B02"].resize(changed["B02"].size() + 812, 0x20);
    changed["B03"] = original["B03"];
    changed["B03"].resize(1000);
    changed["C05"] = original["C05"];
    changed["C05"][3] ^= 0xFF;
    changed["PROG"] = original["PROG"];
    changed["PROG"][100] ^= 0x01;
    edited = original;
    for (const auto& [name, bytes] : changed)
        edited[name] = bytes;
    writeFolder("FILES", edited);

    const std::vector<d88::Image> again = redump(images);
    for (size_t i = 0; i < again.size(); ++i) {
        dumps.push_back("dumps/disk" + std::string(1, static_cast<char>('A' + i)) + ".d88");
        writeImages(dumps.back(), {again[i]});
        ASSERT_NE(d88::readFile((dir / dumps.back()).string()), d88::build(images[i]));
    }
    ASSERT_EQ(extract(dumps), original) << "the re-dump holds other files";
}

RunResult PatchFixture::patch(const std::vector<std::string>& args) const
{
    return Program::patcher().run(args, dir.path());
}

std::string PatchFixture::console(const std::string& text) const
{
    return Program::patcher().console(text);
}

Files PatchFixture::extract(const std::vector<std::string>& d88Files) const
{
    const testing_support::TempDir work;
    for (const std::string& file : d88Files) {
        const RunResult result = Program::get().run({(dir / file).string()}, work.path());
        EXPECT_EQ(result.status, 0) << file << ": " << result.err;
    }
    return d88::filesIn(work / "FILES");
}

std::vector<std::string> PatchFixture::repackLines(const std::string& in, const std::string& folder, bool grow) const
{
    Bytes bytes = d88::readFile((dir / in).string());
    repack::HandedFiles handed;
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
    for (const repack::Refusal& refusal : outcome.refusals)
        if (refusal.image >= 0)
            ofDisks.push_back(refusal);
    for (const std::string& line : repack::refusalLines(ofDisks))
        lines.push_back(line);
    return lines;
}

void PatchFixture::writeImages(const std::string& path, const std::vector<d88::Image>& disks) const
{
    fs::create_directories((dir / path).parent_path());
    d88::writeFile((dir / path).string(), d88::build(disks));
}

void PatchFixture::writeFolder(const std::string& path, const Files& files) const
{
    fs::remove_all(dir / path);
    fs::create_directories(dir / path);
    for (const auto& [name, bytes] : files)
        d88::writeFile((dir / path / name).string(), bytes);
}

Files PatchFixture::tree(const std::string& path) const
{
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir / path))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir / path).generic_string()] = d88::readFile(entry.path().string());
    return files;
}

std::set<std::string> PatchFixture::names() const
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        found.insert(entry.path().filename().string());
    return found;
}

std::string PatchFixture::makePatch(const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {"make", "set.d88", "FILES", "-o", "patch"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult made = patch(args);
    EXPECT_EQ(made.status, 0) << made.err;
    return made.out;
}

}  // namespace patch_testing
