// What PatchCalls.cpp holds between calls, for the calls that show and word
// the patches (ShowCalls.cpp, PageCalls.cpp): the patches checked sound, in
// the order handed in, and the chosen D88 files as d88patch takes dumps.
#ifndef D88EXTRACT_WEB_CHECKEDPATCH_H
#define D88EXTRACT_WEB_CHECKEDPATCH_H

#include "Chains.h"
#include "Patch.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace web {

// The patches checked, in the order handed in; nullptr when there is none
// or one handed in was damaged.
const std::vector<patch::GivenPatch>* checkedPatches();

// The patch checked last, on the same terms.
const patch::Patch* checkedPatch();

// The chosen D88 files, each under its own name.
std::vector<patch::D88Input> chosenDumps();

// What a call says, on standard output and standard error, as d88patch
// prints it.
void print(const std::string& out, const std::string& err);

}  // namespace web

#endif
