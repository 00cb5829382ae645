// What the page's module keeps between calls, shared by the files of its C
// interface: the chosen D88 files, and the files handed in for a repack or
// for making a patch, with the names among them that are not the title's.
#ifndef D88EXTRACT_WEB_PAGESTATE_H
#define D88EXTRACT_WEB_PAGESTATE_H

#include "ChosenFiles.h"
#include "HandedFiles.h"

#include <string>
#include <vector>

namespace web {

struct PageState {
    ChosenFiles chosen;  // in the byte order of their names
    repack::HandedFiles handed;
    std::vector<std::string> ignoredNames;
};

PageState& pageState();

}  // namespace web

#endif
