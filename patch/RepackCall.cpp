#include "RepackCall.h"

#include <utility>

namespace patch {

D88Repack repackInput(const D88Input& input, const repack::HandedFiles& handed, bool grow)
{
    repack::Options options;
    options.grow = grow;
    // The repack patches a copy in place: the input stays as it is for the
    // check of what the patch gives.
    D88Repack result{input.name, {}, input.bytes};
    result.outcome = repack::repackBytes(result.image.data(), result.image.size(), handed, options,
                                         repackNames(result));
    if (result.outcome.status != repack::Status::written)
        Bytes().swap(result.image);
    return result;
}

repack::Names repackNames(const D88Repack& repack)
{
    return {repack.d88File, "the patch", {}};
}

}  // namespace patch
