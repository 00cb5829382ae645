#include "Interrupts.h"

#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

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
bool installed = false;

void removeAll()
{
    // Files first; folders twice, so that one inside another goes before it.
    for (const Kind kind : {file, folder, folder})
        for (Slot& slot : slots)
            if (slot.kind == kind) {
#ifdef _WIN32
                if (kind == file)
                    DeleteFileA(slot.path);
                else
                    RemoveDirectoryA(slot.path);
#else
                if (kind == file)
                    unlink(slot.path);
                else
                    rmdir(slot.path);
#endif
            }
}

#ifdef _WIN32

BOOL WINAPI onConsoleEvent(DWORD)
{
    removeAll();
    return FALSE;  // the default handler then ends the program
}

void install()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void onSignal(int number)
{
    removeAll();
    // Ended by the signal itself, so that the status is the usual one.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(number, &plain, nullptr);
    raise(number);
}

void install()
{
    for (const int number : caught) {
        struct sigaction before {};
        if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = onSignal;
        sigemptyset(&handler.sa_mask);
        for (const int other : caught)
            sigaddset(&handler.sa_mask, other);
        sigaction(number, &handler, nullptr);
    }
}

#endif

}  // namespace

bool removeOnInterrupt(const std::string& path, bool isFolder)
{
    if (!installed) {
        install();
        installed = true;
    }
    if (path.size() >= pathRoom)
        return false;
    for (Slot& slot : slots) {
        if (slot.kind != empty)
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.kind = isFolder ? folder : file;
        return true;
    }
    return false;
}

void keepOnInterrupt(const std::string& path)
{
    for (Slot& slot : slots)
        if (slot.kind != empty && path == slot.path)
            slot.kind = empty;
}

void keepOnInterruptUnder(const std::string& folder)
{
    const std::string inside = folder + "/";
    for (Slot& slot : slots)
        if (slot.kind != empty && (folder == slot.path || std::strncmp(slot.path, inside.c_str(), inside.size()) == 0))
            slot.kind = empty;
}

}  // namespace platform
