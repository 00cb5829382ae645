// d88patch show --json: what the patch holds, for scripts, as patch.json
// has it, with a patch file's texts and each delta's size.
#include "Show.h"

#include <nlohmann/json.hpp>

namespace patch {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson digestJson(const Digest& digest)
{
    return {{"size", digest.size}, {"sha256", digest.sha256}};
}

}  // namespace

std::string showJson(const Patch& patch)
{
    OrderedJson json;
    json["format"] = formatName;
    json["version"] = patch.version;
    json["title"] = patch.title;
    json["release"] = patch.release;
    json["authors"] = patch.authors;
    json["notes"] = patch.notes;
    json["grow"] = patch.grow;
    json["files"] = OrderedJson::array();
    for (const ChangedFile& file : patch.files) {
        OrderedJson entry = {{"name", file.name}, {"original", digestJson(file.original)},
                             {"patched", digestJson(file.patched)}};
        if (file.delta)
            entry["delta"] = file.delta->size();
        json["files"].push_back(std::move(entry));
    }
    json["unchanged"] = OrderedJson::array();
    for (const UnchangedFile& file : patch.unchanged)
        json["unchanged"].push_back({{"name", file.name}, {"size", file.digest.size}, {"sha256", file.digest.sha256}});
    // The texts were checked for UTF-8 as the patch was read.
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace patch
