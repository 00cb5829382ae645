#include "CheckPatch.h"

#include "Deltas.h"
#include "HandedFiles.h"
#include "PatchFile.h"

#include <algorithm>
#include <set>

namespace patch {

namespace {

template <typename File>
void sortByName(std::vector<File>& files)
{
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
}

PatchDamage damageOf(PatchDamage::Kind kind, const std::string& name = "")
{
    PatchDamage damage;
    damage.kind = kind;
    damage.name = name;
    return damage;
}

// The first thing wrong with the names: one that d88extract never writes, or
// one listed twice.
PatchDamage checkNames(const Patch& patch)
{
    std::set<std::string> seen;
    std::vector<std::string> names;
    for (const ChangedFile& file : patch.files)
        names.push_back(file.name);
    for (const UnchangedFile& file : patch.unchanged)
        names.push_back(file.name);
    for (const std::string& name : names) {
        if (!repack::isTitleFileName(name))
            return damageOf(PatchDamage::notATitleName, name);
        if (!seen.insert(name).second)
            return damageOf(PatchDamage::listedTwice, name);
    }
    return damageOf(patch.files.empty() ? PatchDamage::noChangedFile : PatchDamage::none);
}

PatchDamage checkFiles(const PatchContents& contents, Patch& patch)
{
    // What is no file (a link, a folder) is named as such, listed or not.
    if (!contents.notFiles.empty())
        return damageOf(PatchDamage::notAFile, contents.notFiles.front());
    for (ChangedFile& file : patch.files) {
        const auto found = contents.files.find(file.name);
        if (found == contents.files.end())
            return damageOf(PatchDamage::missing, file.name);
        const Digest digest = digestOf(found->second);
        if (digest != file.patched) {
            PatchDamage damage = damageOf(PatchDamage::wrongDigest, file.name);
            damage.found = digest;
            damage.listed = file.patched;
            return damage;
        }
        file.bytes = found->second;
    }
    if (!contents.unlisted.empty())
        return damageOf(PatchDamage::notListed, contents.unlisted.front());
    for (const auto& entry : contents.files) {
        const bool listed = std::any_of(patch.files.begin(), patch.files.end(),
                                        [&](const ChangedFile& file) { return file.name == entry.first; });
        if (!listed)
            return damageOf(PatchDamage::notListed, entry.first);
    }
    return damageOf(PatchDamage::none);
}

PatchDamage checkDeltas(const Patch& patch)
{
    for (const ChangedFile& file : patch.files) {
        const PatchDamage damage = checkDelta(file);
        if (damage.kind != PatchDamage::none)
            return damage;
    }
    return noDamage();
}

PatchCheck checked(PatchCheck check)
{
    if (check.damage.kind != PatchDamage::none) {
        check.status = repack::Status::refused;
        check.patch = Patch();
    }
    return check;
}

}  // namespace

PatchDamage noDamage()
{
    return damageOf(PatchDamage::none);
}

PatchCheck checkPatchFile(const Bytes& file)
{
    PatchCheck check{repack::Status::written, {}, {}};
    if (fromPatchFile(file, check.patch, check.damage)) {
        sortByName(check.patch.files);
        sortByName(check.patch.unchanged);
        check.damage = checkNames(check.patch);
        if (check.damage.kind == PatchDamage::none)
            check.damage = checkDeltas(check.patch);
    }
    check.damage.version = 2;
    return checked(std::move(check));
}

PatchCheck patchTooLarge(uint64_t size)
{
    PatchCheck check{repack::Status::written, {}, damageOf(PatchDamage::tooLarge)};
    check.damage.found.size = size;
    check.damage.version = 2;
    return checked(std::move(check));
}

PatchCheck checkPatch(const PatchContents& contents)
{
    PatchCheck check{repack::Status::written, {}, {}};
    if (!contents.json) {
        check.damage = damageOf(PatchDamage::noJson);
    } else if (!fromJson(std::string(contents.json->begin(), contents.json->end()), check.patch,
                         check.damage.detail)) {
        check.damage.kind = PatchDamage::json;
    } else {
        sortByName(check.patch.files);
        sortByName(check.patch.unchanged);
        check.damage = checkNames(check.patch);
        if (check.damage.kind == PatchDamage::none)
            check.damage = checkFiles(contents, check.patch);
    }
    return checked(std::move(check));
}

}  // namespace patch
