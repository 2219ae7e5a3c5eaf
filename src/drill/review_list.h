#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/answer_fact.h"

// The most of the answers file read, from its end: the recent answers of a
// class, some hundred tests of each of 30 students, read in a few
// milliseconds within a buffer of this size, however large the file grew.
constexpr std::size_t REVIEW_READ_LIMIT = 8 * 1024 * 1024;
// The most facts of one student kept, so that a file of made-up facts
// cannot make the list grow without end.
constexpr std::size_t REVIEW_FACTS_LIMIT = 4096;

// The facts of the student whose name is `typed`, named alike whatever the
// case, the blanks and the composition of letters, that one of the last
// three answers got wrong or answered slower than `fluent_tenths`: most
// missed first, then those only slow. `text` is an answers file, or its end
// where not `from_start`, whose first line may then be cut; a last line
// without its line feed, and lines that are not answers, are passed over.
std::vector<Fact> review_list(std::string_view text, bool from_start, std::string_view typed,
                              std::int32_t fluent_tenths);
