#pragma once

#include <string>
#include <string_view>

// Text as a page holds it.

// Escaped for an element's text or an attribute's value.
std::string escaped(std::string_view text);

// A recorded text as a page may show it.
std::string shown(std::string_view recorded);

// A recorded name, isolated so that its writing direction cannot reorder the text around it.
std::string shown_name(std::string_view recorded);
