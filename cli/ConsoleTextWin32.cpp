/*
 * Converts UTF-8 to the console's code page by way of UTF-16, as Windows offers no direct
 * conversion between two code pages. Both helpers call the system twice, first to learn the length
 * and then to fill a string of exactly that size.
 */
#include "ConsoleText.h"

#include <windows.h>

namespace cli {

namespace {

std::wstring wide(const std::string& text, UINT codePage, DWORD flags, bool& valid)
{
    valid = true;
    // The system call treats a length of zero as an error, so empty text must be answered before
    // it.
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        valid = false;
        return std::wstring();
    }
    std::wstring converted(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), converted.data(), length);
    return converted;
}

std::string narrow(const std::wstring& text, UINT codePage)
{
    if (text.empty())
        return std::string();
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string converted(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), converted.data(), length, nullptr,
                        nullptr);
    return converted;
}

}  // namespace

bool argumentInUtf8(const char* argument, std::string& utf8)
{
    // The entry (fileio/EntryWin32.cpp) has converted the wide command line.
    utf8 = argument;
    return true;
}

std::string forConsole(const std::string& utf8)
{
    // Zero means that there is no console. Characters the chosen code page lacks come out as a
    // substitute, so the result is for display and not for converting back.
    const UINT console = GetConsoleOutputCP();
    bool valid = false;
    const std::wstring text = wide(utf8, CP_UTF8, 0, valid);
    return narrow(text, console != 0 ? console : CP_ACP);
}

}  // namespace cli
