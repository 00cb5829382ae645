// The playlist apply writes beside a set of several D88 files, for
// emulators that take several disks: the D88 files in disk order, the one
// that holds the system disk first, then by the lowest data disk each
// holds, those that hold no disk of the title last in the order given. One
// relative name a line, each ended by CR LF.
#ifndef D88EXTRACT_PATCH_PLAYLIST_H
#define D88EXTRACT_PATCH_PLAYLIST_H

#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

// "TITLE.m3u", the title in a form every system takes as a file name;
// "set.m3u" where nothing of it is left.
std::string playlistName(const std::string& title);

D88Bytes playlistOf(const TitleSet& set, const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
