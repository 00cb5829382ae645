#include "CborCheck.h"

#include "Texts.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace patch {

namespace {

using Json = nlohmann::json;

// Stops at the first fault: a false return ends the parse at once, before
// it goes any deeper.
class Checker : public nlohmann::json_sax<Json> {
public:
    Checker(const std::vector<uint8_t>& bytes, int deepest) : bytes_(bytes), deepest_(deepest) {}

    CborFault fault;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& text) override { return utf8(text) && value(); }

    bool start_object(std::size_t) override
    {
        keys_.emplace_back();
        return deeper();
    }
    bool key(string_t& text) override
    {
        if (!utf8(text))
            return false;
        if (!keys_.back().insert(text).second)
            return fail(CborFault::duplicateKey);
        return true;
    }
    bool end_object() override
    {
        keys_.pop_back();
        return shallower();
    }
    bool start_array(std::size_t) override { return deeper(); }
    bool end_array() override { return shallower(); }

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

    const std::vector<uint8_t>& bytes_;
    const int deepest_;
    int depth_ = 0;
    bool complete_ = false;
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

CborFault checkCbor(const std::vector<uint8_t>& bytes, int deepest)
{
    Checker checker(bytes, deepest);
    const bool whole = Json::sax_parse(bytes.begin(), bytes.end(), &checker, Json::input_format_t::cbor, true);
    if (!whole && checker.fault.kind == CborFault::none)
        checker.fault.kind = CborFault::notCbor;
    return checker.fault;
}

}  // namespace patch
