#include "Interrupts.h"

#include "InterruptHandlers.h"
#include "System.h"

#include <csignal>
#include <cstring>

namespace fileio {

namespace {

// The handler may only read what is already in place: the paths are copied
// into fixed slots beforehand, and a slot counts only once its path is
// whole (kind is written last, and cleared first).
constexpr int slotCount = 512;   // a patch folder holds a file for each changed one
constexpr size_t pathRoom = 1024;

enum Kind : int { empty = 0, file = 1, folder = 2 };

struct Slot {
    char path[pathRoom];
    volatile std::sig_atomic_t kind;
};

Slot slots[slotCount];
// The slots ever taken are the first inUse ones: the others are never
// looked at, so that their pages are never touched.
volatile std::sig_atomic_t inUse = 0;
bool installed = false;

Slot* slotsEnd()
{
    return slots + inUse;
}

}  // namespace

void sys::removeRegistered()
{
    // Files first; folders twice, so that one inside another goes before it.
    for (const Kind kind : {file, folder, folder})
        for (Slot* slot = slots; slot != slotsEnd(); ++slot)
            if (slot->kind == kind) {
                if (kind == file)
                    removeFileNow(slot->path);
                else
                    removeFolderNow(slot->path);
            }
}

bool removeOnInterrupt(const std::string& path, bool isFolder)
{
    if (!installed) {
        sys::installInterruptHandlers();
        installed = true;
    }
    if (path.size() >= pathRoom)
        return false;
    for (Slot& slot : slots) {
        if (slot.kind != empty)
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.kind = isFolder ? folder : file;
        if (&slot == slotsEnd())
            inUse = inUse + 1;
        return true;
    }
    return false;
}

void keepOnInterrupt(const std::string& path)
{
    for (Slot* slot = slots; slot != slotsEnd(); ++slot)
        if (slot->kind != empty && path == slot->path)
            slot->kind = empty;
}

void keepOnInterruptUnder(const std::string& folder)
{
    const std::string inside = folder + "/";
    for (Slot* slot = slots; slot != slotsEnd(); ++slot)
        if (slot->kind != empty &&
            (folder == slot->path || std::strncmp(slot->path, inside.c_str(), inside.size()) == 0))
            slot->kind = empty;
}

InterruptHold::InterruptHold()
{
    if (!installed) {
        sys::installInterruptHandlers();
        installed = true;
    }
    sys::holdInterrupts();
}

InterruptHold::~InterruptHold()
{
    sys::releaseInterrupts();
}

bool InterruptHold::arrived() const
{
    return sys::interruptWaiting();
}

}  // namespace fileio
