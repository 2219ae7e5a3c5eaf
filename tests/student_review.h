#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drill/review_list.h"

// The facts the drill reviews for a typed name, read from an answers file's
// text, as at the start of a sitting.
inline std::vector<Fact> review_list(std::string_view text, bool from_start, std::string_view typed,
                                     std::int32_t fluent_tenths) {
    StudentReview review({std::string(typed)}, fluent_tenths);
    review.read_answers(text, from_start);
    return review.facts();
}
