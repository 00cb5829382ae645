// The C interface's part for d88patch: a patch handed in entry by entry,
// checked and applied to the chosen D88 files, and a patch made from the
// chosen D88 files and the handed files, each library call writing to
// standard output and standard error what d88patch prints for it.
#include "Apply.h"
#include "CheckPatch.h"
#include "Make.h"
#include "OutcomeExit.h"
#include "PageState.h"
#include "PatchEntries.h"
#include "PatchWording.h"
#include "Show.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using repack::Bytes;

// The patch being read: its entries by path, and the patch once checked.
std::map<std::string, Bytes> patchEntries;
patch::Patch checked;
bool checkedSound = false;

// The patched copies of the chosen files that the last apply gives.
std::vector<patch::PatchedD88> patched;

// What the last patch made writes, as the entries of patch.zip: the one
// folder patch/ with exactly what d88patch make writes into PATCH.
std::vector<std::pair<std::string, Bytes>> made;

constexpr char madeFolder[] = "patch/";

std::vector<patch::D88Input> chosenInputs()
{
    std::vector<patch::D88Input> inputs;
    for (const web::ChosenFile& file : web::pageState().chosen.all()) {
        const uint8_t* bytes = file.bytes.get();
        inputs.push_back({file.name, file.name, Bytes(bytes, bytes + (bytes != nullptr ? file.size : 0))});
    }
    return inputs;
}

void print(const std::string& out, const std::string& err)
{
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
    std::fflush(stderr);
}

template <typename Item>
const Item* itemAt(const std::vector<Item>& items, int index)
{
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

extern "C" {

// Forgets the patch's entries, the checked patch, the patched copies and
// the patch made.
void d88_patch_forget()
{
    std::map<std::string, Bytes>().swap(patchEntries);
    checked = patch::Patch();
    checkedSound = false;
    std::vector<patch::PatchedD88>().swap(patched);
    std::vector<std::pair<std::string, Bytes>>().swap(made);
}

// One entry of the patch, by its path in the ZIP or the dropped folder
// (a folder's own entry ends in "/"); its size bytes are copied.
void d88_patch_entry(const char* path, const uint8_t* bytes, size_t size)
{
    patchEntries[path].assign(bytes, bytes + size);
}

// The patch's entries read as d88patch reads a patch folder and checked:
// 0 when it is sound, 2 when it is damaged (said on standard error, as
// d88patch says it). The entries are forgotten; the patch is kept.
int d88_patch_check()
{
    const patch::PatchCheck check = patch::checkPatch(web::patchContentsOf(patchEntries));
    std::map<std::string, Bytes>().swap(patchEntries);
    print("", patch::checkText(check));
    checked = check.patch;
    checkedSound = check.status == repack::Status::written;
    return cli::exitOf(check.status);
}

// d88patch show on the checked patch, on standard output; -1 when there is
// no sound patch.
int d88_patch_show()
{
    if (!checkedSound)
        return -1;
    print(patch::showText(patch::showPatch(checked)), "");
    return 0;
}

// d88patch apply with the checked patch and the chosen D88 files as the
// dump; returns its exit status (-1 when there is no sound patch). On 0 the
// patched copies wait at d88_patched_... (none when already applied); the
// "wrote" lines are the page's to print.
int d88_patch_apply()
{
    std::vector<patch::PatchedD88>().swap(patched);
    if (!checkedSound)
        return -1;
    const std::vector<patch::D88Input> dumps = chosenInputs();
    patch::ApplyOutcome outcome = patch::applyPatch(checked, dumps);
    print(patch::applyOutText(outcome, dumps), patch::applyErrText(outcome, dumps));
    if (outcome.status == repack::Status::written)
        patched = std::move(outcome.outputs);
    return cli::exitOf(outcome.status);
}

int d88_patched_count()
{
    return static_cast<int>(patched.size());
}

// The chosen file's name of patched copy number index; nullptr outside them.
const char* d88_patched_name(int index)
{
    const patch::PatchedD88* found = itemAt(patched, index);
    return found != nullptr ? found->fileName.c_str() : nullptr;
}

const uint8_t* d88_patched_data(int index)
{
    const patch::PatchedD88* found = itemAt(patched, index);
    return found != nullptr ? found->bytes.data() : nullptr;
}

size_t d88_patched_size(int index)
{
    const patch::PatchedD88* found = itemAt(patched, index);
    return found != nullptr ? found->bytes.size() : 0;
}

// d88patch make with the chosen D88 files as the originals and the handed
// files as the folder FILES, title its --title (UTF-8: the worker hands in
// well-formed text) and grow, when not 0, its --grow; returns its exit
// status. On 0 the patch's entries wait at
// d88_made_...; the "wrote" line is the page's to print.
int d88_make_patch(const char* title, int grow)
{
    std::vector<std::pair<std::string, Bytes>>().swap(made);
    patch::MakeOptions options;
    options.grow = grow != 0;
    options.title = title;
    options.ignored = web::pageState().ignoredNames;
    const std::vector<patch::D88Input> originals = chosenInputs();
    const patch::MakeOutcome outcome = patch::makePatch(originals, web::pageState().handed, options);
    print(patch::makeOutText(outcome, options), patch::makeErrText(outcome, options, originals));
    if (outcome.status != repack::Status::written)
        return cli::exitOf(outcome.status);
    patch::PatchContents contents = patch::contentsOf(outcome.patch);
    made.emplace_back(std::string(madeFolder) + patch::jsonName, std::move(*contents.json));
    for (auto& [name, bytes] : contents.files)
        made.emplace_back(std::string(madeFolder) + patch::filesFolder + "/" + name, std::move(bytes));
    return cli::exitOf(repack::Status::written);
}

int d88_made_count()
{
    return static_cast<int>(made.size());
}

// The path in patch.zip of the made patch's entry number index
// ("patch/patch.json", "patch/FILES/B02"); nullptr outside them.
const char* d88_made_name(int index)
{
    const auto* found = itemAt(made, index);
    return found != nullptr ? found->first.c_str() : nullptr;
}

const uint8_t* d88_made_data(int index)
{
    const auto* found = itemAt(made, index);
    return found != nullptr ? found->second.data() : nullptr;
}

size_t d88_made_size(int index)
{
    const auto* found = itemAt(made, index);
    return found != nullptr ? found->second.size() : 0;
}

}  // extern "C"
