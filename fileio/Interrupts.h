// Temporary files and folders that an interrupted run must not leave
// behind. SIGINT, SIGTERM, SIGHUP and SIGPIPE (on Windows a console's
// Ctrl+C, Ctrl+Break or closing) remove every path registered here, and the
// program then ends as the signal would have ended it, with the usual
// status. A signal the program was started with ignored stays ignored.
// (Interrupts.cpp; the handlers in InterruptsPosix.cpp, InterruptsWin32.cpp)
#ifndef D88EXTRACT_FILEIO_INTERRUPTS_H
#define D88EXTRACT_FILEIO_INTERRUPTS_H

#include <string>

namespace fileio {

// Registers a file, or a folder, to remove on an interrupt. Files go before
// folders, so that a temporary folder is emptied of registered files first.
// False when no room is left (the path is then not looked after).
bool removeOnInterrupt(const std::string& path, bool folder = false);

// Forgets path again: it was renamed into place, or removed.
void keepOnInterrupt(const std::string& path);

// Forgets folder and every path registered inside it.
void keepOnInterruptUnder(const std::string& folder);

// While one lives, an interrupt waits: outputs put in place together are
// then never caught half-way. One that came meanwhile is told of by
// arrived(), so that the holder can put everything back first; it takes
// effect, as it would have, when the hold ends.
class InterruptHold {
public:
    InterruptHold();
    ~InterruptHold();
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;
    bool arrived() const;
};

}  // namespace fileio

#endif
