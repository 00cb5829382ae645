// Windows only: the tools' UTF-8 names as the wide (UTF-16) Win32 calls
// take them, converted where a name meets the system. Only the file
// layer's *Win32.cpp files include this. (WideNamesWin32.cpp)
#ifndef D88EXTRACT_FILEIO_WIDENAMES_H
#define D88EXTRACT_FILEIO_WIDENAMES_H

#include <cstddef>
#include <string>

namespace fileio::sys {

// The longest name the wide calls take, in UTF-16 units, with its end.
constexpr size_t widePathCapacity = 32768;

// UTF-8 text into out (capacity units, the end included); false when it is
// no valid UTF-8 or does not fit. Allocation-free.
bool toWide(const char* utf8, wchar_t* out, size_t capacity);

// The path in a buffer of the layer's, valid until the next call; null when
// it cannot be converted. Allocation-free. The main thread's alone: the
// console's Ctrl+C handler, on a thread of its own, converts into its own.
const wchar_t* widePath(const char* utf8);

// The other way: UTF-16 into UTF-8, allocation-free (false when it does not
// fit), and for the allocating parts of the layer both ways as strings.
bool toUtf8(const wchar_t* wide, char* out, size_t capacity);
std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);

}  // namespace fileio::sys

#endif
