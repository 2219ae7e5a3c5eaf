/*
 * Gathers the page's text and writes it out in large pieces.
 */
#include "report/views/page/page_writer.h"

Page& Page::operator<<(std::string_view text) {
    text_.append(text);
    if (text_.size() >= PIECE) {
        flush();
    }
    return *this;
}

void Page::flush() {
    write_(text_);
    text_.clear();
}
