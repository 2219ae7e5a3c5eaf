#pragma once

#include <string>
#include <string_view>

// Names as people write them: the same letters composed or decomposed, in
// either case, with blanks at the ends or doubled. Bytes that are not valid
// UTF-8 are left as they are, and are then never equal to a valid name.

// The name with its letters composed (NFC), so that é typed as one
// character or as e and an accent is the same name.
void compose_name(std::string_view recorded, std::string& composed);

// The name composed, with case folded over the whole of Unicode, blanks at
// the ends dropped and each run of blanks made one space.
void fold_name(std::string_view recorded, std::string& folded);

// The name without blanks at either end.
std::string_view trimmed_name(std::string_view recorded);

// What makes the key a name is told apart by: compose_name, or fold_name
// where names are folded.
using NameKeyFunction = void (*)(std::string_view name, std::string& key);
NameKeyFunction name_key_function(bool fold_names);
