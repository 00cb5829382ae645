// The check made once the plan's writes are made, before anything is
// written out: the patched bytes, walked as d88extract walks them, must give
// every disk's files as the plan intends.
#ifndef D88EXTRACT_REPACK_CHECK_H
#define D88EXTRACT_REPACK_CHECK_H

#include "Plan.h"

#include <string>

namespace repack {

// Empty when every disk of the plan reads as intended from out, otherwise
// what differs.
std::string checkRepack(D88File& out, const Plan& plan);

}  // namespace repack

#endif
