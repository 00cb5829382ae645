// patch.json through nlohmann-json, read with its non-throwing parse.
#include "Patch.h"

#include "Sha256.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace patch {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr char formatName[] = "d88patch";
constexpr uint64_t formatVersion = 1;

OrderedJson digestJson(const Digest& digest)
{
    OrderedJson json;
    json["size"] = digest.size;
    json["sha256"] = digest.sha256;
    return json;
}

bool isSha256(const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Looks members up with their types checked; the first thing wrong is kept,
// named by its place in the document ("files[2].original.sha256").
class Reader {
public:
    std::string damage;

    const Json* member(const Json& object, const char* key, const std::string& where)
    {
        const auto found = object.find(key);
        if (found != object.end())
            return &*found;
        fail(where + key + " is missing");
        return nullptr;
    }

    bool string(const Json& object, const char* key, const std::string& where, std::string& value)
    {
        const Json* found = member(object, key, where);
        if (found == nullptr)
            return false;
        if (!found->is_string())
            return fail(where + key + " is not a string");
        value = found->get_ref<const std::string&>();
        return true;
    }

    bool boolean(const Json& object, const char* key, const std::string& where, bool& value)
    {
        const Json* found = member(object, key, where);
        if (found == nullptr)
            return false;
        if (!found->is_boolean())
            return fail(where + key + " is not true or false");
        value = found->get<bool>();
        return true;
    }

    const Json* array(const Json& object, const char* key)
    {
        const Json* found = member(object, key, "");
        if (found != nullptr && !found->is_array()) {
            fail(std::string(key) + " is not a list");
            return nullptr;
        }
        return found;
    }

    bool digest(const Json& object, const std::string& where, Digest& value)
    {
        const Json* size = member(object, "size", where);
        if (size == nullptr)
            return false;
        if (!size->is_number_unsigned() || size->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return fail(where + "size is not a whole number of bytes");
        value.size = size->get<uint64_t>();
        if (!string(object, "sha256", where, value.sha256))
            return false;
        if (!isSha256(value.sha256))
            return fail(where + "sha256 is not a SHA-256 in lowercase hex");
        return true;
    }

    bool object(const Json& json, const std::string& where)
    {
        return json.is_object() || fail(where + " is not an object");
    }

    bool fail(const std::string& what)
    {
        if (damage.empty())
            damage = "in patch.json, " + what;
        return false;
    }
};

bool readFiles(Reader& reader, const Json& list, std::vector<ChangedFile>& files)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "files[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        ChangedFile file;
        if (!reader.object(entry, where) || !reader.string(entry, "name", where + ".", file.name))
            return false;
        for (const auto& [key, digest] : {std::pair<const char*, Digest*>{"original", &file.original},
                                          std::pair<const char*, Digest*>{"patched", &file.patched}}) {
            const Json* part = reader.member(entry, key, where + ".");
            if (part == nullptr || !reader.object(*part, where + "." + key) ||
                !reader.digest(*part, where + "." + key + ".", *digest))
                return false;
        }
        files.push_back(std::move(file));
    }
    return true;
}

bool readUnchanged(Reader& reader, const Json& list, std::vector<UnchangedFile>& unchanged)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "unchanged[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        UnchangedFile file;
        if (!reader.object(entry, where) || !reader.string(entry, "name", where + ".", file.name) ||
            !reader.digest(entry, where + ".", file.digest))
            return false;
        unchanged.push_back(std::move(file));
    }
    return true;
}

}  // namespace

Digest digestOf(const Bytes& bytes)
{
    return {bytes.size(), sha256Hex(bytes)};
}

std::string toJson(const Patch& patch)
{
    OrderedJson json;
    json["format"] = formatName;
    json["version"] = formatVersion;
    json["title"] = patch.title;
    json["grow"] = patch.grow;
    json["files"] = OrderedJson::array();
    for (const ChangedFile& file : patch.files) {
        OrderedJson entry;
        entry["name"] = file.name;
        entry["original"] = digestJson(file.original);
        entry["patched"] = digestJson(file.patched);
        json["files"].push_back(std::move(entry));
    }
    json["unchanged"] = OrderedJson::array();
    for (const UnchangedFile& file : patch.unchanged) {
        OrderedJson entry;
        entry["name"] = file.name;
        entry["size"] = file.digest.size;
        entry["sha256"] = file.digest.sha256;
        json["unchanged"].push_back(std::move(entry));
    }
    // A title that is not UTF-8 never gets here; should one, it is written
    // with U+FFFD for its bad bytes instead of an exception.
    return json.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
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
    if (version == json.end() || !version->is_number_unsigned() || version->get<uint64_t>() != formatVersion) {
        damage = "patch.json is of a version this d88patch does not know (it knows version 1)";
        return false;
    }
    Reader reader;
    const Json* files = nullptr;
    const Json* unchanged = nullptr;
    const bool read = reader.string(json, "title", "", patch.title) && reader.boolean(json, "grow", "", patch.grow) &&
                      (files = reader.array(json, "files")) != nullptr &&
                      (unchanged = reader.array(json, "unchanged")) != nullptr &&
                      readFiles(reader, *files, patch.files) && readUnchanged(reader, *unchanged, patch.unchanged);
    damage = reader.damage;
    return read;
}

PatchContents contentsOf(const Patch& patch)
{
    PatchContents contents;
    const std::string json = toJson(patch);
    contents.json = Bytes(json.begin(), json.end());
    for (const ChangedFile& file : patch.files)
        contents.files[file.name] = file.bytes;
    return contents;
}

}  // namespace patch
