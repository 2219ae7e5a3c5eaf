/*
 * Makes text fit for HTML: recorded text goes through printable_text and then escaped, and
 * shown_name puts its own tags outside the escaped result.
 */
#include "report/views/page/html_text.h"

#include "report/views/text/display_text.h"

std::string escaped(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    // One pass over the input, so a replacement's own ampersand is not escaped again: a<b becomes
    // a&lt;b, not a&amp;lt;b.
    for (const char c : text) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// Escaping comes last, so that whatever printable_text returns is escaped too.
std::string shown(std::string_view recorded) { return escaped(printable_text(recorded)); }

// A recorded name, isolated so that its writing direction cannot reorder
// the text around it.
std::string shown_name(std::string_view recorded) { return "<bdi>" + shown(recorded) + "</bdi>"; }
