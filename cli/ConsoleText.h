// Text between the command line or console and the tools' UTF-8.
// (ConsoleTextPosix.cpp, ConsoleTextWin32.cpp)
#ifndef D88EXTRACT_CLI_CONSOLETEXT_H
#define D88EXTRACT_CLI_CONSOLETEXT_H

#include <string>

namespace cli {

// A command-line argument in UTF-8. On Windows it is converted from the
// ANSI code page, the one Windows hands a program its command line in (932
// on a Japanese system, as its console's); false when it is not valid text
// of that code page. Elsewhere it is UTF-8 already, as it stands (whether
// it is valid UTF-8 is the caller's to check).
bool argumentInUtf8(const char* argument, std::string& utf8);

// UTF-8 text as the console shows it: on Windows in the console's output
// code page (the ANSI one without a console); elsewhere as it is.
std::string forConsole(const std::string& utf8);

}  // namespace cli

#endif
