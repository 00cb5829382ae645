// Text between the command line or console and a patch's UTF-8.
#ifndef D88EXTRACT_PATCH_CONSOLETEXT_H
#define D88EXTRACT_PATCH_CONSOLETEXT_H

#include <string>

namespace patch {

// The --title argument as UTF-8. On Windows it is converted from the ANSI
// code page, the one Windows hands a program its command line in (932 on a
// Japanese system, as its console's); elsewhere it must be UTF-8 already.
// False when it is not valid text of that code page.
bool titleFromArgument(const char* argument, std::string& utf8);

// UTF-8 text as the console shows it: on Windows in the console's output
// code page (the ANSI one without a console); elsewhere as it is.
std::string forConsole(const std::string& utf8);

}  // namespace patch

#endif
