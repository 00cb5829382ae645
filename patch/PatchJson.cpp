// patch.json of a version-1 patch folder, read through nlohmann-json's
// non-throwing parse.
#include "Patch.h"

#include "PatchReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace patch {

namespace {

using Json = nlohmann::json;

constexpr uint64_t folderVersion = 1;

// A pass before the parse proper: nlohmann-json keeps the last of two equal
// keys without a word, and takes a NUL byte for the end of the text.
class KeysOnce : public nlohmann::json_sax<Json> {
public:
    // Set by key() alone, so it tells a repeated key apart from a syntax error, which also ends
    // the pass.
    bool duplicate = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool start_object(std::size_t) override
    {
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& text) override
    {
        // insert gives false in second when the key is already there. In {"a":{"a":1}} each "a"
        // goes into its own object's set and passes; in {"a":1,"a":2} the second one sets
        // duplicate, and returning false stops the pass with the flag still set.
        duplicate = !keys_.back().insert(text).second;
        return !duplicate;
    }
    bool end_object() override
    {
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Ends the pass without an exception and leaves duplicate false, so the full parse in fromJson
    // reports the bad syntax.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One set of keys for each object now open, the innermost last. start_object and end_object
    // keep it in step with the nesting, which key() needs when it takes the last set.
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

// Checks run from the text inwards: NUL bytes, repeated keys, syntax, format, version, then the
// members, and the first failure sets damage. When the members fail, patch may be partly filled,
// so it is to be used only on true.
bool fromJson(const std::string& text, Patch& patch, std::string& damage)
{
    if (text.find('\0') != std::string::npos) {
        damage = "patch.json holds a NUL byte";
        return false;
    }
    KeysOnce keys;
    // The last argument turns strict mode off, so text after the first value is not judged here;
    // the parse below rejects it.
    Json::sax_parse(text, &keys, nlohmann::detail::input_format_t::json, false);
    if (keys.duplicate) {
        damage = "patch.json has a key twice in one object";
        return false;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which has to be tested
    // before anything is looked up in it.
    Json json = Json::parse(text, nullptr, false);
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
    Json* files = nullptr;
    Json* unchanged = nullptr;
    // The largest value the type holds, so sizes listed in patch.json meet no limit here, unlike
    // those in a patch file.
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
