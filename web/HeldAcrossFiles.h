// Which chosen D88 file holds which disk. The page hands every edited file
// to every chosen D88 file, and each takes those of the disks it holds, as
// d88repack does with one FILES folder for the whole set. Because the
// whole set is chosen at once, two things would otherwise go unsaid: a file
// of a disk that no chosen D88 file holds would be passed over by all of
// them, and a changed file of a disk that two of them hold would be put
// into both.
#ifndef D88EXTRACT_WEB_HELDACROSSFILES_H
#define D88EXTRACT_WEB_HELDACROSSFILES_H

#include "Carriers.h"
#include "ChosenFiles.h"
#include "HandedFiles.h"

#include <string>
#include <vector>

namespace web {

// The refusals about the chosen files together, by disk letter; none when
// every handed file has one chosen D88 file to go to, or changes nothing
// where it could go to several.
struct AcrossFiles {
    std::vector<repack::NoCarrier> noCarrier;              // handed files of a disk no chosen file holds
    std::vector<repack::SeveralCarriers> severalCarriers;  // changed ones of a disk several hold (image -1)

    bool empty() const { return noCarrier.empty() && severalCarriers.empty(); }
};

AcrossFiles refusalsAcrossFiles(const ChosenFiles& chosen, const repack::HandedFiles& handed);

// One line per refusal, names in runs ("E00..E83: no chosen D88 file holds
// data disk 4 (E)").
std::string acrossFilesText(const AcrossFiles& refusals);

}  // namespace web

#endif
