// On a terminal, the text converted by the C library's iconv from CP932 to
// the codeset of the user's locale, looked up without changing the
// program's own locale.
#include "TerminalText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

namespace fileio::sys {

namespace {

// The codesets that show Japanese and are not Shift-JIS, as glibc names them.
constexpr const char* convertedCodesets[] = {"UTF-8", "EUC-JP", "EUC-JISX0213"};

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

// The codeset of the user's locale (LC_ALL, else LC_CTYPE, else LANG),
// into codeset: from the locale's name where it says one ("ja_JP.UTF-8",
// "C.utf8", "ja_JP.eucJP"), which a statically linked program cannot
// always load; else as the C library tells it for the name ("ja_JP").
void userCodeset(char* codeset, size_t capacity)
{
    std::snprintf(codeset, capacity, "%s", "");
    const char* name = nullptr;
    constexpr const char* variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* variable : variables) {
        name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0')
            break;
    }
    if (name == nullptr || name[0] == '\0')
        return;
    const char* dot = std::strchr(name, '.');
    if (dot != nullptr) {
        std::snprintf(codeset, capacity, "%.*s", static_cast<int>(std::strcspn(dot + 1, "@")), dot + 1);
        return;
    }
    const locale_t user = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return;
    std::snprintf(codeset, capacity, "%s", nl_langinfo_l(CODESET, user));
    freelocale(user);
}

// Whether two codeset names are one, as glibc matches them: letters and
// digits alone, in any case ("utf8" is "UTF-8").
bool sameCodeset(const char* a, const char* b)
{
    for (;;) {
        while (*a != '\0' && !std::isalnum(static_cast<unsigned char>(*a)))
            ++a;
        while (*b != '\0' && !std::isalnum(static_cast<unsigned char>(*b)))
            ++b;
        if (*a == '\0' || *b == '\0')
            return *a == *b;
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
        ++a;
        ++b;
    }
}

// Made at the first text for a terminal: none when the codeset is not one
// of those above, or iconv has no such conversion.
iconv_t terminalConverter()
{
    static bool looked = false;
    static iconv_t converter = noConverter;
    if (looked)
        return converter;
    looked = true;
    char codeset[64];
    userCodeset(codeset, sizeof codeset);
    for (const char* converted : convertedCodesets)
        if (sameCodeset(codeset, converted))
            converter = iconv_open(converted, "CP932");
    return converter;
}

// Whether each of standard output and standard error is a terminal, told
// once: 0 not known yet, 1 a terminal, 2 not.
int terminalKinds[3];

bool isTerminal(int descriptor)
{
    if (descriptor < 1 || descriptor > 2)
        return false;
    if (terminalKinds[descriptor] == 0)
        terminalKinds[descriptor] = isatty(descriptor) ? 1 : 2;
    return terminalKinds[descriptor] == 1;
}

char convertedBytes[4096];

}  // namespace

bool showOnTerminal(std::FILE* stream, const char* text, size_t length)
{
    if (!isTerminal(fileno(stream)))
        return false;
    const iconv_t converter = terminalConverter();
    if (converter == noConverter)
        return false;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    while (inLeft > 0) {
        char* out = convertedBytes;
        size_t outLeft = sizeof convertedBytes;
        const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        const int error = done == static_cast<size_t>(-1) ? errno : 0;
        std::fwrite(convertedBytes, 1, sizeof convertedBytes - outLeft, stream);
        // A byte that is no CP932, or a character the codeset lacks, shows
        // as "?"; the text goes on after it.
        if (error == EILSEQ || error == EINVAL) {
            std::fputc('?', stream);
            ++in;
            --inLeft;
        }
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return true;
}

}  // namespace fileio::sys
