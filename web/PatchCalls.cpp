// The C interface's part for d88patch: a patch handed in as its file, or a
// version-1 folder entry by entry, checked and applied to the chosen D88
// files, and a patch file made from the chosen D88 files and the handed files, each library call writing to
// standard output and standard error what d88patch prints for it.
#include "Apply.h"
#include "CheckPatch.h"
#include "CheckedPatch.h"
#include "Limits.h"
#include "Make.h"
#include "OutcomeExit.h"
#include "PageState.h"
#include "PatchEntries.h"
#include "PatchWording.h"
#include "Texts.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using repack::Bytes;

// The patch being read: its entries by path; and the patches checked sound
// so far, in the order handed in, which apply applies in that order.
std::map<std::string, Bytes> patchEntries;
std::vector<patch::GivenPatch> checked;
bool damagedGiven = false;  // a patch handed in was damaged

// Whether there are patches to apply, each of them sound.
bool checkedSound()
{
    return !damagedGiven && !checked.empty();
}

// What the last apply writes into its folder: every chosen file, patched or
// copied, and with several the playlist.
std::vector<patch::PatchedD88> patched;

// The patch file the last make writes, as d88patch make writes it.
Bytes made;

// The page's authors field: one author a line, empty lines left out.
std::vector<std::string> authorsOf(const std::string& lines)
{
    std::vector<std::string> authors;
    for (const std::string& line : patch::linesOf(lines))
        if (!line.empty())
            authors.push_back(line);
    return authors;
}

template <typename Item>
const Item* itemAt(const std::vector<Item>& items, int index)
{
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

namespace web {

const std::vector<patch::GivenPatch>* checkedPatches()
{
    return checkedSound() ? &checked : nullptr;
}

const patch::Patch* checkedPatch()
{
    return checkedSound() ? &checked.back().patch : nullptr;
}

std::vector<patch::D88Input> chosenDumps()
{
    std::vector<patch::D88Input> inputs;
    for (const ChosenFile& file : pageState().chosen.all()) {
        const uint8_t* bytes = file.bytes.get();
        inputs.push_back({file.name, file.name, patch::D88Bytes(bytes, bytes + (bytes != nullptr ? file.size : 0))});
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

}  // namespace web

using web::print;

extern "C" {

// Forgets the patch's entries, the checked patches, the outputs and
// the patch made.
void d88_patch_forget()
{
    std::map<std::string, Bytes>().swap(patchEntries);
    std::vector<patch::GivenPatch>().swap(checked);
    damagedGiven = false;
    std::vector<patch::PatchedD88>().swap(patched);
    Bytes().swap(made);
}

// One entry of the patch, by its path in the ZIP or the dropped folder
// (a folder's own entry ends in "/"); its size bytes are copied.
void d88_patch_entry(const char* path, const uint8_t* bytes, size_t size)
{
    patchEntries[path].assign(bytes, bytes + size);
}

namespace {

// The patch's name as the page calls it, for the words of several.
std::string patchName;

int keepChecked(const patch::PatchCheck& check)
{
    print("", patch::checkText(check));
    if (check.status == repack::Status::written)
        checked.push_back({patchName, check.patch});
    else
        damagedGiven = true;
    return cli::exitOf(check.status);
}

}  // namespace

// The name messages give the next patch handed in, when several are.
void d88_patch_name(const char* name)
{
    patchName = name;
}

// The patch's entries read as d88patch reads a version-1 patch folder and
// checked: 0 when it is sound, 2 when it is damaged (said on standard
// error, as d88patch says it). The entries are forgotten; the patch is kept.
int d88_patch_check()
{
    const patch::PatchCheck check = patch::checkPatch(web::patchContentsOf(patchEntries));
    std::map<std::string, Bytes>().swap(patchEntries);
    return keepChecked(check);
}

// A patch file's size bytes read and checked as d88patch reads one; as
// d88_patch_check, except for a ZIP, which may hold a version-1 patch
// folder: -2, nothing said, for the worker to hand in its entries. One
// larger than a patch can be is not read.
int d88_patch_file(const uint8_t* bytes, size_t size)
{
    if (size > patch::largestPatchFile)
        return keepChecked(patch::patchTooLarge(size));
    const patch::PatchCheck check = patch::checkPatchFile(Bytes(bytes, bytes + size));
    if (check.damage.kind == patch::PatchDamage::zip)
        return -2;
    return keepChecked(check);
}

// d88patch apply with the checked patches, in the order handed in, and the
// chosen D88 files as the dump; returns its exit status (-1 when there is no
// sound patch). On 0 the outputs wait at d88_patched_... (none when already
// applied); the "wrote" lines are the page's to print.
int d88_patch_apply()
{
    std::vector<patch::PatchedD88>().swap(patched);
    if (!checkedSound())
        return -1;
    std::vector<patch::D88Input> dumps = web::chosenDumps();
    patch::ApplyOutcome outcome = patch::applyPatches(checked, dumps);
    print(patch::applyOutText(outcome, dumps), patch::applyErrText(outcome, checked, dumps));
    if (outcome.status == repack::Status::written)
        patched = std::move(outcome.outputs);
    return cli::exitOf(outcome.status);
}

int d88_patched_count()
{
    return static_cast<int>(patched.size());
}

// The file name of output number index (a chosen file's, or the
// playlist's); nullptr outside them.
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
// files as the folder FILES; title, release and notes its --title,
// --release and --notes texts, authors its --author names one a line
// (UTF-8: the worker hands in well-formed text), and grow, when not 0, its
// --grow; returns its exit status. On 0 the patch file waits at
// d88_made_...; the "wrote" line is the page's to print.
int d88_make_patch(const char* title, const char* release, const char* authors, const char* notes, int grow)
{
    Bytes().swap(made);
    patch::MakeOptions options;
    options.grow = grow != 0;
    options.texts = {title, release, authorsOf(authors), notes};
    options.ignored = web::pageState().ignoredNames;
    const std::vector<patch::D88Input> originals = web::chosenDumps();
    patch::MakeOutcome outcome = patch::makePatch(originals, web::pageState().handed, options);
    print(patch::makeOutText(outcome, options), patch::makeErrText(outcome, options, originals));
    if (outcome.status == repack::Status::written)
        made = std::move(outcome.file);
    return cli::exitOf(outcome.status);
}

const uint8_t* d88_made_data()
{
    return made.data();
}

size_t d88_made_size()
{
    return made.size();
}

}  // extern "C"
