#pragma once

// While one is held, console interrupts wait, and take effect once it is let go.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// Whether an interrupt waits that the system lets wait only a few seconds.
bool interrupt_cannot_wait_long();
