#include "TerminalText.h"

#include <cstdarg>
#include <cstring>

namespace fileio {

namespace {

// Every message of the extractor fits; a longer one (a usage line with a
// very long program path) goes out as it is.
char formatted[4096];

void put(std::FILE* stream, const char* text, size_t length)
{
    if (!sys::showOnTerminal(stream, text, length))
        std::fwrite(text, 1, length, stream);
}

}  // namespace

void printShiftJis(std::FILE* stream, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(formatted, sizeof formatted, format, arguments);
    if (length >= 0 && static_cast<size_t>(length) < sizeof formatted)
        put(stream, formatted, static_cast<size_t>(length));
    else
        std::vfprintf(stream, format, again);
    va_end(again);
    va_end(arguments);
}

void putShiftJis(const char* text, std::FILE* stream)
{
    put(stream, text, std::strlen(text));
}

}  // namespace fileio
