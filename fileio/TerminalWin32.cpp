// On a console, the text through its wide calls, whatever its code page.
#include "TerminalText.h"

#include <windows.h>

namespace fileio::sys {

namespace {

constexpr UINT shiftJis = 932;
wchar_t wideText[4096];

}  // namespace

bool showOnTerminal(std::FILE* stream, const char* text, size_t length)
{
    const HANDLE console = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0 || length > sizeof wideText / sizeof wideText[0])
        return false;
    const int units = MultiByteToWideChar(shiftJis, 0, text, static_cast<int>(length), wideText,
                                          static_cast<int>(sizeof wideText / sizeof wideText[0]));
    if (units <= 0)
        return length == 0;
    // What went through the stream before must come first.
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(console, wideText, static_cast<DWORD>(units), &written, nullptr);
    return true;
}

}  // namespace fileio::sys
