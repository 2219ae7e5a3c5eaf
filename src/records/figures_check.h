#pragma once

#include <optional>

#include "records/block_reader.h"

// Whether a block's figures agree with each other as the drill's grading makes them.

// What is wrong, and the line of the block (1 to 9) that shows it.
struct FiguresFault {
    int line;
    const char* what;
};

std::optional<FiguresFault> inconsistent_figures(const TestRecord& test);
