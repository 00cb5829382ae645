/*
 * Builds one ordered JSON value from a patch in memory, with its members in the order they are set
 * here. The deltas argument decides whether a changed file carries its delta or only the delta's
 * length.
 */
#include "PatchMembers.h"

#include "Sha256.h"

namespace patch {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson digestJson(const Digest& digest)
{
    return {{"size", digest.size}, {"sha256", hexOf(digest.sha256)}};
}

}  // namespace

OrderedJson patchMembers(const Patch& patch, DeltasAs deltas)
{
    OrderedJson json;
    json["title"] = patch.title;
    json["release"] = patch.release;
    json["authors"] = patch.authors;
    json["notes"] = patch.notes;
    json["grow"] = patch.grow;
    // Set before the loop so that an empty list is written as [] instead of leaving the member
    // out.
    json["files"] = OrderedJson::array();
    for (const ChangedFile& file : patch.files) {
        OrderedJson entry = {{"name", file.name}, {"original", digestJson(file.original)},
                             {"patched", digestJson(file.patched)}};
        // PatchReader::files, asked for deltas, refuses an entry without this member, so bytes
        // writes one for every file.
        if (deltas == DeltasAs::bytes)
            entry["delta"] = OrderedJson::binary(file.delta ? *file.delta : Bytes());
        else if (file.delta)
            entry["delta"] = file.delta->size();
        json["files"].push_back(std::move(entry));
    }
    json["unchanged"] = OrderedJson::array();
    for (const UnchangedFile& file : patch.unchanged)
        json["unchanged"].push_back({{"name", file.name}, {"size", file.digest.size}, {"sha256", hexOf(file.digest.sha256)}});
    return json;
}

}  // namespace patch
