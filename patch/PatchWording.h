// The words d88patch says, written in this one place for the command line
// and the page alike: its name before every error, disks by letter, sizes
// with their SHA-256, and what make, apply, the check of a patch and show
// came to. d88repack's words (Wording.h) say what each repack did.
#ifndef D88EXTRACT_PATCH_PATCHWORDING_H
#define D88EXTRACT_PATCH_PATCHWORDING_H

#include "Apply.h"
#include "CheckPatch.h"
#include "Make.h"
#include "Patch.h"
#include "Show.h"
#include "ShowDumps.h"

#include <set>
#include <string>
#include <vector>

namespace patch {

// --- Words the others are made of (PatchWording.cpp)

// Every line of standard error begins with it.
constexpr char prefix[] = "d88patch: ";

// Each line after the prefix, on a line of its own.
std::string prefixedLines(const std::vector<std::string>& lines);

// "disk C", "disks A, B, D"
std::string lettersWords(const std::set<char>& letters);

// "1,955 bytes (sha256 3a7b...)", the hash in full.
std::string digestWords(const Digest& digest);

// Text from outside (a name in patch.json, a file name) as plain ASCII:
// other bytes as \xNN.
std::string printable(const std::string& text);

// "2 files", "1 file"
std::string fileCount(size_t count);

// A D88 file of the set that holds no image or no disk of the title, on
// standard error: refused, it ends with "nothing written".
std::string setProblemText(const SetProblem& problem, const std::vector<D88Input>& inputs);

// A repack's lines under its D88 file's name: each disk's change
// ("a.d88: image 1, data disk 1 (B): ..."), or what stops it.
std::vector<std::string> changeLines(const D88Repack& repack);
std::vector<std::string> problemLines(const D88Repack& repack);

// --- The check of a patch and show (PatchWording.cpp)

// "d88patch: the patch is damaged: ...", or "" for a sound patch; with a
// name, "the patch NAME is damaged: ..." (one of several).
std::string checkText(const PatchCheck& check, const std::string& name = "");
std::string damageText(const PatchDamage& damage, const std::string& name = "");

// A patch among several: its name and its title, 'fix.d88patch ("Fix")'.
std::string patchWords(const GivenPatch& patch);

// What is wrong with a text given to make: "the notes are longer than ...".
std::string textProblemWords(const TextProblem& problem);

// show's standard output.
std::string showText(const PatchSummary& summary);

// show on dumps (ShowWording.cpp): each patch, its files and its verdict on
// standard output; a set that is not the title's on standard error.
std::string showDumpsText(const DumpFindings& findings, const std::vector<GivenPatch>& patches,
                          const std::vector<D88Input>& dumps);
std::string showDumpsErrText(const DumpFindings& findings, const std::vector<D88Input>& dumps);

// --- make (MakeWording.cpp)

std::string makeOutText(const MakeOutcome& outcome, const MakeOptions& options);
std::string makeErrText(const MakeOutcome& outcome, const MakeOptions& options,
                        const std::vector<D88Input>& originals);

// --- apply (ApplyWording.cpp)

std::string applyOutText(const ApplyOutcome& outcome, const std::vector<D88Input>& dumps);
std::string applyErrText(const ApplyOutcome& outcome, const std::vector<GivenPatch>& patches,
                         const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
