// Text between the command line or console and the tools' UTF-8.
// (ConsoleTextPosix.cpp, ConsoleTextWin32.cpp)
#ifndef D88EXTRACT_CLI_CONSOLETEXT_H
#define D88EXTRACT_CLI_CONSOLETEXT_H

#include <string>

namespace cli {

// A command-line argument in UTF-8. On Windows the tools' entry has made it
// so from the wide command line, which holds any character; elsewhere it is
// UTF-8 already, as it stands (whether it is valid UTF-8 is the caller's to
// check).
bool argumentInUtf8(const char* argument, std::string& utf8);

// UTF-8 text as the console shows it: on Windows in the console's output
// code page (the ANSI one without a console); elsewhere as it is.
std::string forConsole(const std::string& utf8);

}  // namespace cli

#endif
