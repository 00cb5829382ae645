// The patch that the page's last check found sound (PatchCalls.cpp), for
// the calls that word it; nullptr when there is none.
#ifndef D88EXTRACT_WEB_CHECKEDPATCH_H
#define D88EXTRACT_WEB_CHECKEDPATCH_H

#include "Patch.h"

namespace web {

const patch::Patch* checkedPatch();

}  // namespace web

#endif
