#include "console/line_input.h"

#include "platform/console_mode.h"

namespace {

constexpr int CTRL_Z = 26;

}  // namespace

bool read_line(LineInput& input, char (&buffer)[LINE_CAPACITY]) {
    if (input.ended) {
        return false;
    }
    int stored = 0;
    const auto store = [&](int c) {
        if (stored < LINE_CAPACITY - 1) {
            buffer[stored++] = static_cast<char>(c);
        }
    };
    bool took_any = false;
    bool at_line_start = true;
    bool dropping_to_line_end = false;
    // A carriage return is kept unless a line feed follows it.
    bool carriage_return_pending = false;
    for (;;) {
        const int c = read_input_byte(input.file);
        if (c == EOF) {
            input.ended = true;
            break;
        }
        if (dropping_to_line_end) {
            if (c == '\n') {
                dropping_to_line_end = false;
                at_line_start = true;
            }
            continue;
        }
        if (carriage_return_pending) {
            carriage_return_pending = false;
            if (c == '\n') {
                break;
            }
            store('\r');
        }
        if (c == CTRL_Z) {
            if (at_line_start) {
                input.ended = true;
                break;
            }
            dropping_to_line_end = true;
            continue;
        }
        at_line_start = false;
        took_any = true;
        if (c == '\n') {
            break;
        }
        if (c == '\r') {
            carriage_return_pending = true;
            continue;
        }
        store(c);
    }
    if (carriage_return_pending) {
        store('\r');
    }
    if (!took_any) {
        return false;
    }
    buffer[stored] = '\0';
    return true;
}
