#pragma once

// Buffers standard output so that each prompt shows on a console before the drill waits.
void set_up_console();
