/*
 * Converts between UTF-8 and UTF-16 in two ways: toWide, widePath and toUtf8 fill fixed buffers
 * and report failure, while wide and utf8 measure with a first call, then fill a string with a
 * second.
 */
#include "WideNames.h"

#include <windows.h>

namespace fileio::sys {

bool toWide(const char* utf8, wchar_t* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    // -1: the text and its end; 0 on invalid UTF-8 or too little room.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, out, static_cast<int>(capacity)) > 0;
}

const wchar_t* widePath(const char* utf8)
{
    // One buffer for all callers: a second call overwrites the name the first returned.
    static wchar_t buffer[widePathCapacity];
    return toWide(utf8, buffer, widePathCapacity) ? buffer : nullptr;
}

bool toUtf8(const wchar_t* wide, char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, static_cast<int>(capacity), nullptr, nullptr) > 0;
}

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // The size is passed, so no end is counted: the two bytes C3 A9 give length 1. Without
    // MB_ERR_INVALID_CHARS, invalid UTF-8 is not refused here as it is in toWide.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring converted(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, converted.data(), length);
    return converted;
}

std::string utf8(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    // A failed conversion, length 0, yields an empty string.
    std::string converted(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, converted.data(), length, nullptr, nullptr);
    return converted;
}

}  // namespace fileio::sys
