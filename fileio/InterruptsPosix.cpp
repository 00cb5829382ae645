/*
 * Cleans up through removeRegistered() on a caught signal, which then ends the program; a hold
 * blocks the same signals, so that one arriving meanwhile stays pending.
 */
#include "InterruptHandlers.h"

#include <csignal>

namespace fileio::sys {

namespace {

constexpr int caught[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void onSignal(int number)
{
    removeRegistered();
    // Ended by the signal itself, so that the status is the usual one.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(number, &plain, nullptr);
    // The signal is blocked while its handler runs, so this one takes effect, by the default
    // action, when onSignal() returns.
    raise(number);
}

// The mask from before the hold. Holds must not nest: a second would save the already blocked mask
// here.
sigset_t heldBefore;

sigset_t caughtSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : caught)
        sigaddset(&set, number);
    return set;
}

}  // namespace

void holdInterrupts()
{
    const sigset_t set = caughtSet();
    sigprocmask(SIG_BLOCK, &set, &heldBefore);
}

void releaseInterrupts()
{
    // A pending signal is delivered before this call returns.
    sigprocmask(SIG_SETMASK, &heldBefore, nullptr);
}

bool interruptWaiting()
{
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return false;
    for (const int number : caught)
        if (sigismember(&pending, number) == 1)
            return true;
    return false;
}

void installInterruptHandlers()
{
    for (const int number : caught) {
        struct sigaction before {};
        if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = onSignal;
        sigemptyset(&handler.sa_mask);
        // With all of them blocked, a second signal cannot start removeRegistered() again midway.
        for (const int other : caught)
            sigaddset(&handler.sa_mask, other);
        sigaction(number, &handler, nullptr);
    }
}

}  // namespace fileio::sys
