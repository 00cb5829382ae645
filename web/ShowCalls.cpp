// The C interface's part for d88patch show: the patch checked last, as
// show prints one patch, and what the checked patches find on the chosen
// D88 files, as show PATCH... DUMP.d88... prints it.
#include "CheckedPatch.h"
#include "OutcomeExit.h"
#include "PatchWording.h"
#include "Show.h"
#include "ShowDumps.h"

extern "C" {

// d88patch show on the patch checked last, on standard output; -1 when
// there is no sound patch.
int d88_patch_show()
{
    const patch::Patch* checked = web::checkedPatch();
    if (checked == nullptr)
        return -1;
    web::print(patch::showText(patch::showPatch(*checked)), "");
    return 0;
}

// d88patch show with the checked patches, in the order handed in, and the
// chosen D88 files as the dump: each file a patch changes as the dump holds
// it and each patch's verdict. Returns show's exit status (0 when every
// patch can be applied or is applied), -1 when there is no sound patch.
int d88_patch_findings()
{
    const std::vector<patch::GivenPatch>* checked = web::checkedPatches();
    if (checked == nullptr)
        return -1;
    const std::vector<patch::D88Input> dumps = web::chosenDumps();
    const patch::DumpFindings findings = patch::showOnDumps(*checked, dumps);
    web::print(patch::showDumpsText(findings, *checked, dumps), patch::showDumpsErrText(findings, dumps));
    if (findings.setProblem.contents != repack::Contents::titleDisks)
        return cli::exitOf(patch::statusOf(findings.setProblem));
    return findings.allTake() ? cli::success : cli::refused;
}

}  // extern "C"
