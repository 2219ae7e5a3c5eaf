#include "platform/interrupts.h"

#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>

namespace {

// Windows ends the programs of a console being closed about five seconds
// after it told them; what is written down must be done by then.
constexpr DWORD CLOSING_GRACE_MS = 4000;

std::atomic<bool> held{false};
std::atomic<bool> break_waiting{false};
std::atomic<bool> closing{false};
HANDLE let_go = nullptr;

// Runs on a thread of its own, which the system starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
    if (!held) {
        return FALSE;
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        break_waiting = true;
        return TRUE;
    }
    closing = true;
    WaitForSingleObject(let_go, CLOSING_GRACE_MS);
    // The system's own handling then ends the program.
    return FALSE;
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
    static const bool installed = [] {
        let_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
    }();
    static_cast<void>(installed);
    ResetEvent(let_go);
    held = true;
}

InterruptsHeld::~InterruptsHeld() {
    held = false;
    SetEvent(let_go);
    if (break_waiting.exchange(false)) {
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }
}

bool interrupt_cannot_wait_long() { return closing; }

#else

#include <csignal>

namespace {

sigset_t mask_before;

sigset_t interrupt_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

// A signal blocked stays pending, and is delivered as the mask is restored.
InterruptsHeld::InterruptsHeld() {
    const sigset_t signals = interrupt_signals();
    sigprocmask(SIG_BLOCK, &signals, &mask_before);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &mask_before, nullptr); }

bool interrupt_cannot_wait_long() { return false; }

#endif
