#include "InterruptHandlers.h"

#include <windows.h>

namespace fileio::sys {

namespace {

BOOL WINAPI onConsoleEvent(DWORD)
{
    removeRegistered();
    return FALSE;  // the default handler then ends the program
}

}  // namespace

void installInterruptHandlers()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace fileio::sys
