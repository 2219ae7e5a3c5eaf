// While one is held, console interrupts wait: Ctrl-C, a terminal hung up,
// SIGTERM, and on Windows Ctrl-Break and the console being closed. One
// that came meanwhile takes effect, as it would have, once it is let go.
// The drill holds them while a finished test is written down.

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

// Whether an interrupt waits that the system lets wait only a few seconds,
// as a Windows console being closed does; waits should then end early.
bool interrupt_cannot_wait_long() { return closing; }

#else

#include <atomic>
#include <csignal>

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> held{false};
// The interrupt that came while held, or 0.
volatile std::sig_atomic_t waiting = 0;

void end_as_the_signal_would(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void on_interrupt(int signal) {
    if (held.load()) {
        waiting = signal;
        return;
    }
    end_as_the_signal_would(signal);
}

// Handlers where the signals would end the program, rather than a mask set
// and reset for every test, which would cost two calls to the system each
// time; a signal that is ignored stays so.
void take_over_interrupts() {
    for (const int signal : INTERRUPTS) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL) {
            struct sigaction handled {};
            handled.sa_handler = on_interrupt;
            sigemptyset(&handled.sa_mask);
            handled.sa_flags = SA_RESTART;
            sigaction(signal, &handled, nullptr);
        }
    }
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
    static const bool taken_over = (take_over_interrupts(), true);
    static_cast<void>(taken_over);
    held = true;
}

InterruptsHeld::~InterruptsHeld() {
    held = false;
    if (const int signal = waiting) {
        waiting = 0;
        end_as_the_signal_would(signal);
    }
}

bool interrupt_cannot_wait_long() { return false; }

#endif
