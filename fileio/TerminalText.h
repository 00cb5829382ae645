// Text of code page 932 (Shift-JIS), as the extractor's messages are, on
// standard output or standard error. A file or a pipe gets the bytes as
// they are; a terminal gets the text in its own encoding where the system
// tells one that shows it: on Windows a console, through its wide calls; on
// Linux a terminal whose locale's codeset is UTF-8 or EUC-JP (a Shift-JIS
// one shows the bytes as they are, and the C locale's ASCII cannot show it
// at all, so it gets them as they are too). Allocation-free.
// (TerminalText.cpp; the system's part in TerminalPosix.cpp,
// TerminalWin32.cpp)
#ifndef D88EXTRACT_FILEIO_TERMINALTEXT_H
#define D88EXTRACT_FILEIO_TERMINALTEXT_H

#include <cstddef>
#include <cstdio>

namespace fileio {

// As std::fprintf and std::fputs, on stream, which is stdout or stderr.
void printShiftJis(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void putShiftJis(const char* text, std::FILE* stream);

namespace sys {

// Shows the text on stream when that is a terminal that wants it
// converted; false, with nothing written, when it is not one.
bool showOnTerminal(std::FILE* stream, const char* text, size_t length);

}  // namespace sys

}  // namespace fileio

#endif
