#include "console/line_input.h"

#include <streambuf>

namespace {

constexpr int CTRL_Z = 26;

bool is_line_feed(int c) { return c == '\n'; }

}  // namespace

bool read_line(std::istream& input, char (&buffer)[LINE_CAPACITY]) {
    // The sentry flushes a tied console output, so the prompt is on screen
    // before we wait, and refuses a stream that has already ended.
    const std::istream::sentry ready(input, true);
    if (!ready) {
        return false;
    }
    std::streambuf& source = *input.rdbuf();
    constexpr auto end_of_input = std::streambuf::traits_type::eof();
    int stored = 0;
    bool took_any = false;
    bool at_line_start = true;
    bool dropping_to_line_end = false;
    for (;;) {
        const auto c = source.sbumpc();
        if (c == end_of_input) {
            input.setstate(std::ios::eofbit);
            break;
        }
        if (dropping_to_line_end) {
            if (is_line_feed(c)) {
                dropping_to_line_end = false;
                at_line_start = true;
            }
            continue;
        }
        if (c == CTRL_Z) {
            if (at_line_start) {
                input.setstate(std::ios::eofbit);
                break;
            }
            dropping_to_line_end = true;
            continue;
        }
        at_line_start = false;
        took_any = true;
        if (is_line_feed(c)) {
            break;
        }
        if (c == '\r' && is_line_feed(source.sgetc())) {
            continue;
        }
        if (stored < LINE_CAPACITY - 1) {
            buffer[stored++] = static_cast<char>(c);
        }
    }
    if (!took_any) {
        return false;
    }
    buffer[stored] = '\0';
    return true;
}
