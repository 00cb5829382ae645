#include "CborCheck.h"

#include "Texts.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace patch {

namespace {

using Json = nlohmann::json;

using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

// Stops at the first fault: a false return ends the parse at once, before
// it goes any deeper. Each event that passes goes on to the DOM parser, so
// that reading an item takes a single pass.
class Checker : public nlohmann::json_sax<Json> {
public:
    Checker(const std::vector<uint8_t>& bytes, int deepest, Json& into)
        : bytes_(bytes), deepest_(deepest), dom_(into, false)
    {
    }

    CborFault fault;

    bool null() override { return value() && dom_.null(); }
    bool boolean(bool truth) override { return value() && dom_.boolean(truth); }
    bool number_integer(number_integer_t number) override { return value() && dom_.number_integer(number); }
    bool number_unsigned(number_unsigned_t number) override { return value() && dom_.number_unsigned(number); }
    bool number_float(number_float_t number, const string_t& text) override
    {
        return value() && dom_.number_float(number, text);
    }
    bool binary(binary_t& bytes) override { return value() && dom_.binary(bytes); }
    bool string(string_t& text) override { return utf8(text) && value() && dom_.string(text); }

    bool start_object(std::size_t size) override
    {
        objects_.push_back({keys_.size(), {}});
        return deeper() && fits(size) && dom_.start_object(size);
    }
    bool key(string_t& text) override
    {
        if (!utf8(text))
            return false;
        if (!newKey(text))
            return fail(CborFault::duplicateKey);
        return dom_.key(text);
    }
    bool end_object() override
    {
        keys_.resize(objects_.back().firstKey);
        objects_.pop_back();
        return shallower() && dom_.end_object();
    }
    bool start_array(std::size_t size) override { return deeper() && fits(size) && dom_.start_array(size); }
    bool end_array() override { return shallower() && dom_.end_array(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        // Where the one item has ended, what follows is one byte too many;
        // a byte of major type 6 (0xC0 to 0xDB) starts a tag.
        const size_t at = position > 0 ? position - 1 : 0;
        if (complete_)
            return fail(CborFault::trailing);
        if (at < bytes_.size() && bytes_[at] >= 0xC0 && bytes_[at] <= 0xDB)
            return fail(CborFault::tag);
        return fail(CborFault::notCbor);
    }

private:
    bool value()
    {
        complete_ = depth_ == 0;
        return true;
    }
    bool deeper()
    {
        if (++depth_ > deepest_)
            return fail(CborFault::tooDeep);
        return true;
    }
    // An array or map that declares more entries than there are bytes
    // cannot be well-formed, and the document could not even hold a
    // length near 2^64 (nlohmann would throw): it ends the parse as the
    // bytes running out would. An indefinite length comes as -1.
    bool fits(std::size_t size)
    {
        return size == static_cast<std::size_t>(-1) || size <= bytes_.size() || fail(CborFault::notCbor);
    }
    bool shallower()
    {
        --depth_;
        return value();
    }
    bool utf8(const string_t& text)
    {
        return isUtf8(text) || fail(CborFault::notUtf8);
    }
    bool fail(CborFault::Kind kind)
    {
        if (fault.kind == CborFault::none)
            fault.kind = kind;
        return false;
    }
    // Whether the open object has not had the key yet. The patch's objects
    // have a few keys each, compared in place; only a larger one, which no
    // patch writes, gets a set, so that no object costs the square of its
    // keys.
    bool newKey(const std::string& text)
    {
        OpenObject& object = objects_.back();
        if (!object.manyKeys.empty())
            return object.manyKeys.insert(text).second;
        for (size_t k = object.firstKey; k < keys_.size(); ++k)
            if (keys_[k] == text)
                return false;
        keys_.push_back(text);
        if (keys_.size() - object.firstKey > fewKeys) {
            object.manyKeys.insert(keys_.begin() + static_cast<std::ptrdiff_t>(object.firstKey), keys_.end());
            keys_.resize(object.firstKey);
        }
        return true;
    }

    const std::vector<uint8_t>& bytes_;
    const int deepest_;
    int depth_ = 0;
    bool complete_ = false;
    // The keys of the open objects, innermost last.
    static constexpr size_t fewKeys = 16;
    struct OpenObject {
        size_t firstKey;                  // its keys in keys_ from here on, while they are few
        std::set<std::string> manyKeys;  // else all of them here
    };
    std::vector<OpenObject> objects_;
    std::vector<std::string> keys_;
    Dom dom_;
};

}  // namespace

CborFault readCbor(const std::vector<uint8_t>& bytes, int deepest, Json& json)
{
    Checker checker(bytes, deepest, json);
    const bool whole = Json::sax_parse(bytes.begin(), bytes.end(), &checker, Json::input_format_t::cbor, true);
    if (!whole && checker.fault.kind == CborFault::none)
        checker.fault.kind = CborFault::notCbor;
    if (checker.fault.kind != CborFault::none)
        json = Json();
    return checker.fault;
}

}  // namespace patch
