#pragma once

#include <string>
#include <string_view>

// Names as people write them, composed or not, in either case, with stray blanks.

// The name with its letters composed (NFC).
void compose_name(std::string_view recorded, std::string& composed);

// The name composed, case folded, blanks at the ends dropped and runs of blanks made one.
void fold_name(std::string_view recorded, std::string& folded);

// The name without blanks at either end.
std::string_view trimmed_name(std::string_view recorded);

// What makes the key a name is told apart by: compose_name, or fold_name.
using NameKeyFunction = void (*)(std::string_view name, std::string& key);
NameKeyFunction name_key_function(bool fold_names);
