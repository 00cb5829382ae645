#include "InterruptHandlers.h"

#include <windows.h>

namespace fileio::sys {

namespace {

// The console's handler runs on a thread of its own: while outputs are put
// in place it waits on the lock, having said that it came.
CRITICAL_SECTION placing;
volatile LONG eventCame = 0;

BOOL WINAPI onConsoleEvent(DWORD)
{
    InterlockedExchange(&eventCame, 1);
    EnterCriticalSection(&placing);
    removeRegistered();
    return FALSE;  // the default handler then ends the program
}

}  // namespace

void installInterruptHandlers()
{
    InitializeCriticalSection(&placing);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void holdInterrupts()
{
    EnterCriticalSection(&placing);
}

void releaseInterrupts()
{
    LeaveCriticalSection(&placing);
}

bool interruptWaiting()
{
    return InterlockedCompareExchange(&eventCame, 0, 0) != 0;
}

}  // namespace fileio::sys
