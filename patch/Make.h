// d88patch make over bytes in memory: a patch of the edited files that
// differ from what d88extract writes from the original set, made only where
// d88repack would write every D88 file it changes. What came of it is data;
// PatchWording.h puts it into words.
#ifndef D88EXTRACT_PATCH_MAKE_H
#define D88EXTRACT_PATCH_MAKE_H

#include "Carriers.h"
#include "Patch.h"
#include "RepackCall.h"
#include "Repack.h"
#include "Texts.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

struct MakeOptions {
    bool grow = false;
    Texts texts;                  // title, release, authors, notes: UTF-8
    std::string folder = "FILES";  // where the edited files came from, as the summary names it
    std::vector<std::string> ignored;  // other names found there
};

// Changed files of a disk that the original does not deliver in full: the
// patch would carry the damage.
struct DamagedDisk {
    size_t input;  // the original D88 file
    int image;
    titledisk::DiskKind kind;
    std::vector<std::string> shortFiles, unreadable;
};

struct MakeOutcome {
    repack::Status status = repack::Status::written;  // written: the patch is made, file is what to write
    TextProblem textProblem;                      // a text that is not UTF-8 or too long, checked first
    SetProblem setProblem;                        // an original that holds no image or no disk of the title
    std::vector<repack::Refusal> nameRefusals;    // ignored names in the wrong letter case
    std::vector<repack::NoCarrier> noCarrier;     // edited files of disks no original holds, by letter
    std::vector<repack::SeveralCarriers> severalCarriers;  // changed files of disks several hold, by letter
    std::vector<DamagedDisk> damaged;             // changed disks with damage, by letter
    bool nothingToPatch = false;                  // every edited file is as d88extract writes it
    std::vector<D88Repack> repacks;               // each original repacked, up to the first that is not written
    size_t edited = 0;                            // the edited files handed in
    std::vector<std::string> changed;             // those the patch changes
    std::string badDelta;                         // internal error: a file whose delta does not give it back
    Patch patch;                                  // each changed file with its bytes and delta
    Bytes file;                                   // the patch file (PatchFile.h), when written
};

// originals: the set as the translator has it; edited: the title-named files
// of the folder handed in.
MakeOutcome makePatch(const std::vector<D88Input>& originals, const repack::HandedFiles& edited,
                      const MakeOptions& options);

}  // namespace patch

#endif
