// The texts a translator gives a patch (title, release, authors, notes):
// valid UTF-8 and within the figures of Limits.h, checked by make before it
// writes and by the reader of a patch alike.
#ifndef D88EXTRACT_PATCH_TEXTS_H
#define D88EXTRACT_PATCH_TEXTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace patch {

// Whether text is valid UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool isUtf8(const std::string& text);
bool isUtf8(const unsigned char* bytes, size_t size);

struct Texts {
    std::string title, release;
    std::vector<std::string> authors;
    std::string notes;
};

// The first text that is not UTF-8 or is too long, or too many authors.
struct TextProblem {
    enum Kind { none, notUtf8, tooLong, tooMany } kind = none;
    enum Field { title, release, author, notes } field = title;
    size_t limit = 0;  // tooLong: the longest it may be in bytes; tooMany: the most authors
};

TextProblem checkTexts(const Texts& texts);

// The lines of a text, a line break LF or CR LF; a break at the very end
// starts no line of its own.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace patch

#endif
