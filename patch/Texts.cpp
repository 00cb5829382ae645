/*
 * Checks the texts of a patch and cuts text into lines. checkTexts puts the texts in one list,
 * each with its limit, and stops at the first problem, testing the encoding before the length. The
 * UTF-8 test works on raw bytes, and the overload for strings hands over to it.
 */
#include "Texts.h"

#include "Limits.h"

#include <cstdint>

namespace patch {

bool isUtf8(const unsigned char* bytes, size_t size)
{
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                              : 0;
        // Checked before the loop below, which reads length - 1 bytes past the lead.
        if (length == 0 || size - i < length)
            return false;
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length and catches overlong forms: E0 80 80 decodes to 0, below
        // 0x800. ED A0 80 decodes to 0xD800, a surrogate.
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool isUtf8(const std::string& text)
{
    return isUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TextProblem checkTexts(const Texts& texts)
{
    struct One {
        const std::string* text;
        TextProblem::Field field;
        size_t limit;
    };
    std::vector<One> all = {{&texts.title, TextProblem::title, longestText},
                            {&texts.release, TextProblem::release, longestText}};
    for (const std::string& author : texts.authors)
        all.push_back({&author, TextProblem::author, longestText});
    all.push_back({&texts.notes, TextProblem::notes, longestNotes});
    for (const One& one : all) {
        if (!isUtf8(*one.text))
            return {TextProblem::notUtf8, one.field, 0};
        // Counted in bytes, not characters; a text of exactly the limit passes.
        if (one.text->size() > one.limit)
            return {TextProblem::tooLong, one.field, one.limit};
    }
    // Counted last, so a bad author text is reported before there being too many.
    if (texts.authors.size() > mostAuthors)
        return {TextProblem::tooMany, TextProblem::author, mostAuthors};
    return {};
}

// For a, CR LF, LF, b, LF the lines are a, an empty one and b: start then equals the size and the
// loop ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Takes off one CR at most, also from a last line that has no LF.
        if (!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

}  // namespace patch
