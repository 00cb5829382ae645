// Between the registered paths (Interrupts.cpp) and each system's way of
// being told of an interrupt (InterruptsPosix.cpp, InterruptsWin32.cpp).
#ifndef D88EXTRACT_FILEIO_INTERRUPTHANDLERS_H
#define D88EXTRACT_FILEIO_INTERRUPTHANDLERS_H

namespace fileio::sys {

// Has an interrupt call removeRegistered() before the program ends.
void installInterruptHandlers();

// Removes every registered path; only what a signal handler may do.
void removeRegistered();

// Holding interrupts back (InterruptHold), and whether one came meanwhile.
void holdInterrupts();
void releaseInterrupts();
bool interruptWaiting();

}  // namespace fileio::sys

#endif
