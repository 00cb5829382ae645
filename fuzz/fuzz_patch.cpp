// libFuzzer target for d88patch, all in memory: the fuzzer's bytes are a
// patch file, or (first byte '1') a version-1 folder laid out as
// [u16 length, patch.json] then [u8 length, name, u16 length, bytes] each.
//  - A patch that the check refuses carries nothing to apply.
//  - One it accepts is applied to the sample set as one D88 file and as one
//    file per disk: a refused application has no outputs, and a written one
//    round-trips: d88extract takes out of the outputs (with the dumps left
//    as they were) each changed file with the patched size and SHA-256.
//  - make, of an edit the bytes choose (a file and its new bytes), then
//    apply on the split set gives the edit back.
#include "Apply.h"
#include "CheckPatch.h"
#include "Make.h"
#include "PatchSet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using patch::Bytes;
using Folder = repack::HandedFiles;

[[noreturn]] void finding(const char* what, const std::string& name)
{
    std::fprintf(stderr, "d88patch_fuzz: %s%s%s\n", what, name.empty() ? "" : ": ", name.c_str());
    std::abort();
}

struct Sets {
    std::vector<patch::D88Input> whole = fuzz_patch::wholeSet();
    std::vector<patch::D88Input> split = fuzz_patch::splitSet();
    Folder original = fuzz_patch::extracted(whole);
};

const Sets& sets()
{
    static const Sets made;
    return made;
}

// The dumps with each output in place of the dump of its file name.
std::vector<patch::D88Input> patchedDumps(const std::vector<patch::D88Input>& dumps,
                                          const std::vector<patch::PatchedD88>& outputs)
{
    std::vector<patch::D88Input> after = dumps;
    for (const patch::PatchedD88& output : outputs)
        for (patch::D88Input& dump : after)
            if (dump.fileName == output.fileName)
                dump.bytes = output.bytes;
    return after;
}

void checkApplied(const patch::Patch& accepted, const std::vector<patch::D88Input>& dumps)
{
    std::vector<patch::D88Input> taken = dumps;
    const patch::ApplyOutcome outcome = patch::applyPatches({{"patch", accepted}}, taken);
    if (outcome.status == repack::Status::internalError)
        finding("apply gave an internal error", "");
    if (outcome.status != repack::Status::written) {
        if (!outcome.outputs.empty())
            finding("a refused application has outputs", "");
        return;
    }
    if (outcome.outputs.empty())
        return;  // already applied
    const Folder after = fuzz_patch::extracted(patchedDumps(dumps, outcome.outputs));
    for (const patch::ChangedFile& file : accepted.files) {
        const auto found = after.find(file.name);
        const Bytes none;
        if (patch::digestOf(found == after.end() ? none : found->second) != file.patched)
            finding("a patched file does not come out of the outputs as the patch says", file.name);
    }
}

// A version-1 folder from the bytes after the first.
patch::PatchContents folderOf(const uint8_t* data, size_t size)
{
    patch::PatchContents contents;
    size_t at = 1;
    const auto take = [&](size_t count) {
        const size_t from = at;
        at = std::min(size, at + count);
        return Bytes(data + from, data + at);
    };
    const auto length = [&](int bytes) {
        size_t value = 0;
        for (int i = 0; i < bytes && at < size; ++i)
            value = value * 256 + data[at++];
        return value;
    };
    contents.json = take(length(2));
    while (at < size) {
        const Bytes name = take(length(1));
        contents.files[std::string(name.begin(), name.end())] = take(length(2));
    }
    return contents;
}

// make of an edit: a file the bytes choose, given the bytes that follow.
void checkMadeEdit(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const Sets& all = sets();
    auto chosen = all.original.begin();
    std::advance(chosen, data[0] % all.original.size());
    repack::HandedFiles edited(all.original.begin(), all.original.end());
    edited[chosen->first] = Bytes(data + 1, data + std::min<size_t>(size, 4097));
    patch::MakeOptions options;
    options.grow = (data[0] & 0x80) != 0;
    const patch::MakeOutcome made = patch::makePatch(all.whole, edited, options);
    if (made.status == repack::Status::internalError)
        finding("make gave an internal error", made.badDelta);
    if (made.status != repack::Status::written)
        return;
    const patch::PatchCheck check = patch::checkPatchFile(made.file);
    if (check.status != repack::Status::written)
        finding("apply refuses the patch make wrote", "");
    std::vector<patch::D88Input> taken = all.split;
    const patch::ApplyOutcome applied = patch::applyPatches({{"patch", check.patch}}, taken);
    if (applied.status != repack::Status::written)
        finding("the patch make wrote does not apply to the split set", chosen->first);
    const Folder after = fuzz_patch::extracted(patchedDumps(all.split, applied.outputs));
    for (const auto& [name, bytes] : edited) {
        const auto found = after.find(name);
        if ((found == after.end() ? Bytes() : found->second) != bytes)
            finding("make then apply does not give the edit back", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool folder = size > 0 && data[0] == '1';
    const patch::PatchCheck check =
        folder ? patch::checkPatch(folderOf(data, size)) : patch::checkPatchFile(Bytes(data, data + size));
    if (check.status != repack::Status::written) {
        if (!check.patch.files.empty() || !check.patch.unchanged.empty())
            finding("a refused patch carries files", "");
    } else {
        checkApplied(check.patch, sets().whole);
        checkApplied(check.patch, sets().split);
    }
    // Cheap enough on small inputs only: a make runs the whole repack.
    if (size <= 512)
        checkMadeEdit(data, size);
    return 0;
}
