/*
 * Turns a patch as given, one file's bytes or a folder's contents, into a PatchCheck that holds
 * either a sound patch or the first damage found. Both ways parse the lists, sort them by name and
 * check the names; only then are the deltas, or the folder's files, looked at. The name checks
 * find duplicates by comparing neighbours and by binary search, so the sorting has to come first.
 * Each PatchCheck leaves through checked, which settles the status from the damage.
 */
#include "CheckPatch.h"

#include "Deltas.h"
#include "HandedFiles.h"
#include "PatchFile.h"

#include <algorithm>

namespace patch {

namespace {

template <typename File>
bool byName(const File& a, const File& b)
{
    return a.name < b.name;
}

// make writes both lists in name order: most patches need no sorting.
template <typename File>
void sortByName(std::vector<File>& files)
{
    if (!std::is_sorted(files.begin(), files.end(), byName<File>))
        std::sort(files.begin(), files.end(), byName<File>);
}

PatchDamage damageOf(PatchDamage::Kind kind, const std::string& name = "")
{
    PatchDamage damage;
    damage.kind = kind;
    damage.name = name;
    return damage;
}

// Whether the file at index of files, sorted by name, is listed before it.
template <typename File>
bool listedBefore(const std::vector<File>& files, size_t index)
{
    // Equal names stand side by side once sorted, so looking one place back is enough; index 0 has
    // nothing before it.
    return index > 0 && files[index - 1].name == files[index].name;
}

// The first thing wrong with the names, in the order of the lists (both
// sorted by name), changed files first: one that d88extract never writes,
// or one listed twice.
PatchDamage checkNames(const Patch& patch)
{
    for (size_t i = 0; i < patch.files.size(); ++i) {
        const std::string& name = patch.files[i].name;
        if (!repack::isTitleFileName(name))
            return damageOf(PatchDamage::notATitleName, name);
        if (listedBefore(patch.files, i))
            return damageOf(PatchDamage::listedTwice, name);
    }
    for (size_t i = 0; i < patch.unchanged.size(); ++i) {
        const std::string& name = patch.unchanged[i].name;
        if (!repack::isTitleFileName(name))
            return damageOf(PatchDamage::notATitleName, name);
        // The first changed file whose name is not less than this one: the name is in both lists
        // exactly when that file bears it. With changed files A and C, a search for B stops at C,
        // which differs, and one for D gives end().
        const auto changed = std::lower_bound(patch.files.begin(), patch.files.end(), name,
                                              [](const ChangedFile& file, const std::string& n) { return file.name < n; });
        if (listedBefore(patch.unchanged, i) || (changed != patch.files.end() && changed->name == name))
            return damageOf(PatchDamage::listedTwice, name);
    }
    return damageOf(patch.files.empty() ? PatchDamage::noChangedFile : PatchDamage::none);
}

// Fills in each file's bytes as its digest matches, so the patch is complete only when this
// returns none. After damage some files have bytes and others not, and checked then drops the
// whole patch.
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
    // The loop above went from the list to the files; this one goes back from the files to the
    // list, to find an entry that no changed file names.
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

// The callers start with the status written; it becomes refused here alone. Emptying the patch in
// the same step keeps a damaged one from being used by a caller that overlooks the status.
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
    // Set last, because the assignments above replace the whole damage, its version included, and
    // a fresh PatchDamage says 1.
    check.damage.version = 2;
    return checked(std::move(check));
}

PatchCheck patchTooLarge(uint64_t size)
{
    PatchCheck check{repack::Status::written, {}, damageOf(PatchDamage::tooLarge)};
    // No bytes were read, so there is no hash to give: of the digest only the size is filled in.
    check.damage.found.size = size;
    check.damage.version = 2;
    return checked(std::move(check));
}

PatchCheck checkPatch(const PatchContents& contents)
{
    PatchCheck check{repack::Status::written, {}, {}};
    // A missing patch.json and one that does not parse are different damage; the second keeps the
    // reader's words in detail. The version stays at its default of 1 on this path.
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
