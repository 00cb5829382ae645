/*
 * Writes, syncs and closes a new file in that order, going on to the close even after a failure.
 */
#include "NewFiles.h"

#include "System.h"
#include "SystemReason.h"

namespace fileio {

bool writeToDisk(int file, const uint8_t* bytes, size_t size, std::string& reason)
{
    bool written = true;
    for (size_t done = 0; done < size && written;) {
        // One call may take only part: 10 bytes may go as 4, then 6. A result of 0 ends the loop
        // as a failure.
        const long long now = sys::writeSome(file, bytes + done, size - done);
        written = now > 0;
        if (written)
            done += static_cast<size_t>(now);
        else
            reason = systemReason();
    }
    written = written && sys::syncToDisk(file, reason);
    const bool closed = sys::closeFile(file) == 0;
    // An earlier failure keeps its own reason.
    if (!closed && written)
        reason = systemReason();
    return written && closed;
}

void closeFile(int file)
{
    sys::closeFile(file);
}

}  // namespace fileio
