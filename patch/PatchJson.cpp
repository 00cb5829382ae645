// patch.json of a version-1 patch folder, read through nlohmann-json's
// non-throwing parse.
#include "Patch.h"

#include "PatchReader.h"
#include "Sha256.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace patch {

namespace {

using Json = nlohmann::json;

constexpr uint64_t folderVersion = 1;

}  // namespace

Digest digestOf(const Bytes& bytes)
{
    return {bytes.size(), sha256Hex(bytes)};
}

bool fromJson(const std::string& text, Patch& patch, std::string& damage)
{
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        damage = "patch.json is not JSON";
        return false;
    }
    const auto format = json.is_object() ? json.find("format") : json.end();
    if (format == json.end() || !format->is_string() || format->get_ref<const std::string&>() != formatName) {
        damage = "patch.json is not a d88patch patch (its format is not \"d88patch\")";
        return false;
    }
    const auto version = json.find("version");
    if (version == json.end() || !version->is_number_unsigned() || version->get<uint64_t>() != folderVersion) {
        damage = "patch.json is of a version this d88patch does not know (it knows version 1)";
        return false;
    }
    patch.version = 1;
    PatchReader reader("patch.json");
    const Json* files = nullptr;
    const Json* unchanged = nullptr;
    const uint64_t anySize = UINT64_MAX;
    const bool read = reader.string(json, "title", "", patch.title) && reader.boolean(json, "grow", "", patch.grow) &&
                      (files = reader.array(json, "files")) != nullptr &&
                      (unchanged = reader.array(json, "unchanged")) != nullptr &&
                      reader.files(*files, patch.files, false, anySize) &&
                      reader.unchanged(*unchanged, patch.unchanged, anySize);
    damage = reader.damage;
    return read;
}

}  // namespace patch
