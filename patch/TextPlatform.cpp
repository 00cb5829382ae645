// Code page conversions on Windows; elsewhere text is UTF-8 throughout.
#include "ConsoleText.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace patch {

#ifdef _WIN32

namespace {

// Converts in two calls: the first, with no room for output, returns the length needed, and the
// second fills the string. valid turns false when the first call fails, as it does on malformed
// bytes under MB_ERR_INVALID_CHARS.
std::wstring wide(const std::string& text, UINT codePage, DWORD flags, bool& valid)
{
    valid = true;
    // The system call fails on a length of 0, so empty text is answered here and counts as valid.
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

bool titleFromArgument(const char* argument, std::string& utf8)
{
    bool valid = false;
    // Goes by way of UTF-16, as Windows has no direct conversion between code pages. Invalid bytes
    // leave utf8 empty and give false.
    const std::wstring text = wide(argument, CP_ACP, MB_ERR_INVALID_CHARS, valid);
    utf8 = narrow(text, CP_UTF8);
    return valid;
}

std::string forConsole(const std::string& utf8)
{
    // 0 when the process has no console; the ANSI code page stands in then.
    const UINT console = GetConsoleOutputCP();
    bool valid = false;
    // Without MB_ERR_INVALID_CHARS malformed UTF-8 does not fail the conversion, so valid is not
    // looked at.
    const std::wstring text = wide(utf8, CP_UTF8, 0, valid);
    return narrow(text, console != 0 ? console : CP_ACP);
}

#else

namespace {

// Whether text is valid UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool isUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // 0 for a byte that cannot lead: 0x80 to 0xBF only continue, 0xC0 and 0xC1 would be
        // overlong, and 0xF5 and up pass U+10FFFF.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                              : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        // The mask drops the lead's length bits: for E3 81 82 it is 0x0F, leaving 3, and the next
        // two bytes make 0xC1 and then 0x3042.
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

bool titleFromArgument(const char* argument, std::string& utf8)
{
    // utf8 holds the argument even when the result is false.
    utf8 = argument;
    return isUtf8(utf8);
}

std::string forConsole(const std::string& utf8)
{
    return utf8;
}

#endif

}  // namespace patch
