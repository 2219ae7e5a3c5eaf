#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "records/fact_history.h"

// The review list today, from the answers at the end of each answers file, as the drill reads them.

// An answer read near the end of its file.
struct RecentAnswer {
    std::string student;  // the key the history knows the student by
    HistoryAnswer answer;
    std::uint64_t read_order;
};

class RecentAnswers {
public:
    // Takes the answers of one piece of a file after another; of a stream, only its end is kept.
    void take(std::vector<RecentAnswer>& answers);
    // The history of the answers the drill reads, of files whose `lengths` are by file index.
    FactHistory history(const std::vector<std::int64_t>& lengths, std::int64_t fluent_tenths) const;

private:
    std::vector<std::deque<RecentAnswer>> by_file_;
};
