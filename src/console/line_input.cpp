// A stream of typed lines, read by nothing else. Once it has ended it stays
// ended, even where the stream itself would deliver more, as a terminal does
// after Ctrl-D. What waits in `prompts` is written out before the input is
// waited for.

#include "console/line_input.h"

#include "platform/console_mode.h"

namespace {

constexpr int CTRL_Z = 26;

bool is_continuation(int byte) { return (byte & 0xC0) == 0x80; }

int next_byte(LineInput& input) {
    if (input.next == input.length) {
        input.length = read_input(input.file, input.bytes, sizeof input.bytes, input.prompts);
        input.next = 0;
        if (input.length == 0) {
            return EOF;
        }
    }
    return static_cast<unsigned char>(input.bytes[input.next++]);
}

// The bytes of the character a UTF-8 lead byte begins; 1 for a byte that
// begins none, which counts as a character of its own.
int sequence_length(unsigned char lead) {
    return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
}

// Where a line cut at `length` bytes, just before a continuation byte, ends
// its last whole character: a character begun but not finished is dropped.
int whole_characters_end(const char* line, int length) {
    int lead = length;
    while (lead > 0 && length - lead < 3 && is_continuation(static_cast<unsigned char>(line[lead - 1]))) {
        --lead;
    }
    if (lead == 0) {
        return length;
    }
    --lead;
    const int expected = sequence_length(static_cast<unsigned char>(line[lead]));
    return expected > 1 && length - lead < expected ? lead : length;
}

}  // namespace

// Reads the next line of input into buffer without its line end, at most
// LINE_CAPACITY - 1 bytes; the rest of a longer line is dropped, and with it
// a UTF-8 character the cut would split.
// CR LF ends a line as LF does, and Ctrl-Z drops the rest of its line, or
// ends input when it comes first on a line. Returns false at end of input,
// which is final, and then leaves buffer as it was.
bool read_line(LineInput& input, char (&buffer)[LINE_CAPACITY]) {
    if (input.ended) {
        return false;
    }
    int stored = 0;
    // The first byte that did not fit, or EOF while all did.
    int first_dropped = EOF;
    const auto store = [&](int c) {
        if (stored < LINE_CAPACITY - 1) {
            buffer[stored++] = static_cast<char>(c);
        } else if (first_dropped == EOF) {
            first_dropped = c;
        }
    };
    bool took_any = false;
    bool at_line_start = true;
    bool dropping_to_line_end = false;
    // A carriage return is kept unless a line feed follows it.
    bool carriage_return_pending = false;
    for (;;) {
        const int c = next_byte(input);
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
    if (first_dropped != EOF && is_continuation(first_dropped)) {
        stored = whole_characters_end(buffer, stored);
    }
    buffer[stored] = '\0';
    return true;
}
