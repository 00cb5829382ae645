#include "CheckPatch.h"

#include "HandedFiles.h"
#include "Words.h"
#include "Wording.h"

#include <algorithm>
#include <set>

namespace patch {

namespace {

template <typename File>
void sortByName(std::vector<File>& files)
{
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
}

// The first thing wrong with the names: one that d88extract never writes, or
// one listed twice.
std::string checkNames(const Patch& patch)
{
    std::set<std::string> seen;
    std::vector<std::string> names;
    for (const ChangedFile& file : patch.files)
        names.push_back(file.name);
    for (const UnchangedFile& file : patch.unchanged)
        names.push_back(file.name);
    for (const std::string& name : names) {
        if (!repack::isTitleFileName(name))
            return "\"" + printable(name) + "\" in patch.json is not a name d88extract gives a file";
        if (!seen.insert(name).second)
            return name + " is listed twice in patch.json";
    }
    return patch.files.empty() ? "patch.json lists no file that it changes" : "";
}

std::string checkFiles(const PatchContents& contents, Patch& patch)
{
    for (ChangedFile& file : patch.files) {
        const auto found = contents.files.find(file.name);
        if (found == contents.files.end())
            return std::string(filesFolder) + "/" + file.name + " is missing";
        const Digest digest = digestOf(found->second);
        if (digest != file.patched)
            return std::string(filesFolder) + "/" + file.name + " is " + digestWords(digest) +
                   ", not the patched file patch.json lists, " + digestWords(file.patched);
        file.bytes = found->second;
    }
    if (!contents.notFiles.empty())
        return std::string(filesFolder) + "/" + printable(contents.notFiles.front()) + " is not a file";
    for (const auto& entry : contents.files) {
        const bool listed = std::any_of(patch.files.begin(), patch.files.end(),
                                        [&](const ChangedFile& file) { return file.name == entry.first; });
        if (!listed)
            return std::string(filesFolder) + "/" + printable(entry.first) + " is not a file patch.json lists";
    }
    return "";
}

}  // namespace

PatchCheck checkPatch(const PatchContents& contents)
{
    PatchCheck check{repack::written, {}, ""};
    std::string damage;
    if (!contents.json) {
        damage = "it holds no patch.json";
    } else if (fromJson(std::string(contents.json->begin(), contents.json->end()), check.patch, damage)) {
        sortByName(check.patch.files);
        sortByName(check.patch.unchanged);
        damage = checkNames(check.patch);
        if (damage.empty())
            damage = checkFiles(contents, check.patch);
    }
    if (!damage.empty()) {
        check.status = repack::refused;
        check.patch = Patch();
        check.err = std::string(prefix) + "the patch is damaged: " + damage + "\n";
    }
    return check;
}

}  // namespace patch
