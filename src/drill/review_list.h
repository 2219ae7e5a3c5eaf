#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "records/fact_history.h"

// The facts of the student whose name is `typed`, named alike whatever the
// case, the blanks and the composition of letters, that one of the last
// three answers got wrong or answered slower than `fluent_tenths`: most
// often wrong first. `text` is an answers file, or its end where not
// `from_start`, whose first line is then passed over as one the cut may
// have begun within; a last line without its line feed, and lines that are
// not answers, are passed over too.
std::vector<Fact> review_list(std::string_view text, bool from_start, std::string_view typed,
                              std::int32_t fluent_tenths);
