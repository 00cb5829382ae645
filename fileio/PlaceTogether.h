// Staged files (SafeWrite.h) put in place as one: afterwards every target
// holds its new file, or every target is as it was. Each file that is to
// be replaced is first renamed aside, then the new one renamed in; any
// failure, or an interrupt meanwhile (held back until all is back), renames
// every aside file back and removes the new ones. The aside files go only
// after the last rename. A single file simply replaces its target, which
// one rename does atomically. What it cannot guard against is the machine
// stopping between two renames (a power cut, SIGKILL): aside files are then
// left beside their targets under temporary names.
#ifndef D88EXTRACT_FILEIO_PLACETOGETHER_H
#define D88EXTRACT_FILEIO_PLACETOGETHER_H

#include "SafeWrite.h"

#include <string>
#include <vector>

namespace fileio {

struct StagedFile {
    std::string temporary;  // written and checked (stageBeside)
    std::string target;
};

// Without replace, a file at any target (also one that appeared since it
// was looked for) fails the whole. The temporary files are gone afterwards,
// put in place or removed.
bool placeTogether(const std::vector<StagedFile>& files, bool replace, Failure& failure);

}  // namespace fileio

#endif
