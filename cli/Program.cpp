/*
 * Prints a tool's messages on standard error after its name and hands back an exit status, so that
 * a caller can report and return in one statement.
 */
#include "Program.h"

#include "StandardOutput.h"
#include "SystemReason.h"

#include <cstdio>

namespace cli {

int Program::complain(const std::string& message, int status) const
{
    std::fprintf(stderr, "%s: %s\n", name_, message.c_str());
    return status;
}

int Program::complain(const fileio::Failure& why) const
{
    return complain(why.message, why.notAsWritten ? internalError : failure);
}

bool Program::standardOutputWritten() const
{
    if (fileio::flushStandardOutput())
        return true;
    complain(std::string("cannot write to standard output: ") + fileio::standardOutputReason());
    return false;
}

}  // namespace cli
