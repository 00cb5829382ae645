// d88patch show --json: what the patch holds, for scripts, as patch.json
// has it, with a patch file's texts and each delta's size.
#include "Show.h"

#include "PatchMembers.h"

#include <nlohmann/json.hpp>

namespace patch {

using OrderedJson = nlohmann::ordered_json;

std::string showJson(const Patch& patch)
{
    OrderedJson json;
    json["format"] = formatName;
    json["version"] = patch.version;
    json.update(patchMembers(patch, DeltasAs::sizes));
    // The texts were checked for UTF-8 as the patch was read.
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace patch
