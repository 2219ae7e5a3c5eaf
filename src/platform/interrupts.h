#pragma once

// While one is held, console interrupts wait: Ctrl-C, a terminal hung up,
// SIGTERM, and on Windows Ctrl-Break and the console being closed. One
// that came meanwhile takes effect, as it would have, once it is let go.
// The drill holds them while a finished test is written down.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// Whether an interrupt waits that the system lets wait only a few seconds,
// as a Windows console being closed does; waits should then end early.
bool interrupt_cannot_wait_long();
