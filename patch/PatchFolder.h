// A patch folder on the disk: read into its contents, written safely, and
// told apart from other folders before --force replaces one.
#ifndef D88EXTRACT_PATCH_PATCHFOLDER_H
#define D88EXTRACT_PATCH_PATCHFOLDER_H

#include "Patch.h"
#include "SafeFolder.h"

#include <string>
#include <vector>

namespace patch {

// patch.json (none if there is none) and the entries of FILES/; other names
// beside patch.json, and dot files in FILES/, are not looked at. False, with
// the problem in words, when something there cannot be read.
bool readPatchFolder(const std::string& folder, PatchContents& contents, std::string& problem);

// Whether folder holds exactly patch.json and FILES/, as make writes it.
bool isPatchFolder(const std::string& folder);

// Whether folder is, or holds anywhere inside it, one of paths (by file
// identity, so also under another name); found names it. Where folder
// cannot be looked through, problem says so.
bool holdsAny(const std::string& folder, const std::vector<std::string>& paths, std::string& found,
              std::string& problem);

// Writes contents as the folder target, safely (fileio/SafeFolder.h). With
// replace, an existing target is first renamed aside and removed once the
// new one is in place. warning tells of an old folder that could not be
// removed.
bool writePatchFolder(const PatchContents& contents, const std::string& target, bool replace,
                      fileio::Failure& failure, std::string& warning);

}  // namespace patch

#endif
