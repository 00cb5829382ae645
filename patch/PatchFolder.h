// A version-1 patch folder on the disk, read into its contents.
#ifndef D88EXTRACT_PATCH_PATCHFOLDER_H
#define D88EXTRACT_PATCH_PATCHFOLDER_H

#include "Patch.h"

#include <string>
#include <vector>

namespace patch {

// patch.json (none if there is none) and the entries of FILES/; other names
// beside patch.json, and dot files in FILES/, are not looked at. False, with
// the problem in words, when something there cannot be read.
bool readPatchFolder(const std::string& folder, PatchContents& contents, std::string& problem);

}  // namespace patch

#endif
