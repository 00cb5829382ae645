/*
 * Asks Windows for the text of the calling thread's last error, first in US English, then in a
 * language the system picks, and falls back to the bare number.
 */
#include "Win32Reason.h"

#include <windows.h>

namespace fileio::sys {

std::string win32Reason()
{
    // Read before another call can replace it.
    const DWORD error = GetLastError();
    char text[512];
    DWORD length = 0;
    for (const WORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)}) {
        length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, language,
                                text, sizeof text, nullptr);
        if (length > 0)
            break;
    }
    // Cuts the end from the back: "Access is denied.\r\n" becomes "Access is denied".
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ' ||
                          text[length - 1] == '.'))
        --length;
    if (length == 0)
        return "Windows error " + std::to_string(error);
    return std::string(text, length);
}

}  // namespace fileio::sys
