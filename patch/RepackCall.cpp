/*
 * Runs a repack over one D88 file's bytes and supplies the names its messages use.
 */
#include "RepackCall.h"

namespace patch {

D88Repack repackInPlace(const std::string& d88File, D88Bytes& bytes, const repack::HandedFiles& handed, bool grow)
{
    repack::Options options;
    options.grow = grow;
    D88Repack result{d88File, {}};
    // repackNames() reads only d88File, which is already set here.
    result.outcome = repack::repackBytes(bytes.data(), bytes.size(), handed, options, repackNames(result));
    return result;
}

repack::Names repackNames(const D88Repack& repack)
{
    return {repack.d88File, "the patch", {}};
}

}  // namespace patch
