/*
 * Reads a JSON text by recursive descent into a tree of Json values and gives checked access to
 * it. The parser walks the text once with a single position, at_, which its methods share and move
 * forward. parseValue looks at one character to choose the kind of value and calls itself for
 * members and elements; document then insists that nothing but space follows. A failure is thrown
 * as an exception naming the byte reached, so no half-built tree gets to the caller.
 */
#include "Json.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {

// Keeps only a reference to the text, which must outlive the parser; parse meets this with a
// temporary used within one call.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    Json document()
    {
        Json value = parseValue();
        skipSpace();
        if (at_ != text_.size())
            fail("text after the document");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("JSON: " + what + " at byte " + std::to_string(at_));
    }
    void skipSpace()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    // Skips space but does not consume the character it returns. The end of the text is an error
    // here, so callers may read at at_ afterwards.
    char peek()
    {
        skipSpace();
        if (at_ >= text_.size())
            fail("unexpected end");
        return text_[at_];
    }
    void expect(char c)
    {
        if (peek() != c)
            fail(std::string("expected '") + c + "'");
        ++at_;
    }
    bool literal(const char* word)
    {
        const std::string w(word);
        // A mismatch leaves at_ alone, so that parseValue can try the next word from the same
        // place.
        if (text_.compare(at_, w.size(), w) != 0)
            return false;
        at_ += w.size();
        return true;
    }

    std::string parseString()
    {
        expect('"');
        std::string out;
        while (true) {
            if (at_ >= text_.size())
                fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"')
                return out;
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (at_ + 4 > text_.size())
                    fail("short \\u escape");
                const long code = std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16);
                at_ += 4;
                if (code >= 0x80)
                    fail("\\u escape beyond ASCII");
                out += static_cast<char>(code);
                break;
            }
            default: fail("unknown escape");
            }
        }
    }

    Json parseValue()
    {
        Json value;
        const char c = peek();
        if (c == '{') {
            value.type = Json::Type::object;
            ++at_;
            // The loop below demands a member, so an empty object has to be taken here.
            if (peek() == '}') {
                ++at_;
                return value;
            }
            do {
                const std::string key = parseString();
                expect(':');
                if (!value.object.emplace(key, parseValue()).second)
                    fail("duplicate key " + key);
            } while (peek() == ',' && ++at_);
            expect('}');
        } else if (c == '[') {
            value.type = Json::Type::array;
            ++at_;
            if (peek() == ']') {
                ++at_;
                return value;
            }
            // ++at_ steps over the comma and is never 0, so it does not decide the loop. A value
            // must follow each comma: "[1,]" calls parseValue at "]" and fails there.
            do {
                value.array.push_back(parseValue());
            } while (peek() == ',' && ++at_);
            expect(']');
        } else if (c == '"') {
            value.type = Json::Type::string;
            value.string = parseString();
        } else if (literal("true")) {
            value.type = Json::Type::boolean;
            value.boolean = true;
        } else if (literal("false")) {
            value.type = Json::Type::boolean;
        } else if (literal("null")) {
        } else {
            // strtod stops at the first character that cannot continue the number, at the latest
            // at the null ending c_str(). For "12,", end is start + 2 and at_ comes to the comma.
            const char* start = text_.c_str() + at_;
            char* end = nullptr;
            value.type = Json::Type::number;
            value.number = std::strtod(start, &end);
            if (end == start)
                fail("unexpected character");
            at_ += static_cast<size_t>(end - start);
        }
        return value;
    }

    const std::string& text_;
    size_t at_ = 0;
};

}  // namespace

Json Json::parse(const std::string& text)
{
    return Parser(text).document();
}

const Json& Json::operator[](const std::string& key) const
{
    const auto it = object.find(key);
    if (type != Type::object || it == object.end())
        throw std::runtime_error("JSON: no member " + key);
    return it->second;
}

const Json& Json::operator[](size_t index) const
{
    if (type != Type::array || index >= array.size())
        throw std::runtime_error("JSON: no element " + std::to_string(index));
    return array[index];
}

}  // namespace testing_support
