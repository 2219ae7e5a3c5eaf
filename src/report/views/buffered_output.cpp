/*
 * Gathers text and hands it on whenever at least 64 KiB is held.
 */
#include "report/views/buffered_output.h"

BufferedOutput& BufferedOutput::operator<<(std::string_view text) {
    text_.append(text);
    if (text_.size() >= PIECE) {
        flush();
    }
    return *this;
}

void BufferedOutput::flush() {
    write_(text_);
    text_.clear();
}
