/*
 * Passes text through unchanged in both directions, since here the command line and the console
 * are taken to use UTF-8 already.
 */
#include "ConsoleText.h"

namespace cli {

bool argumentInUtf8(const char* argument, std::string& utf8)
{
    utf8 = argument;
    return true;
}

std::string forConsole(const std::string& utf8)
{
    return utf8;
}

}  // namespace cli
