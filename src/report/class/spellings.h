#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The spellings one student's name was recorded in, each with how often.
class Spellings {
public:
    // Each tells whether the most used spelling changed.
    bool add(std::string_view spelling);
    bool merge(const Spellings& other);
    // The most used; of those used as often, the one a class list puts first.
    const std::string& most_used() const;
    // Every spelling, the most used first, then the more used.
    std::vector<std::string> by_use() const;

private:
    bool add(std::string_view spelling, std::int64_t count);
    bool leads(std::size_t entry) const;

    std::vector<std::pair<std::string, std::int64_t>> counts_;
    std::uint32_t last_added_ = 0;  // a student's tests mostly spell it alike
    std::uint32_t most_used_ = 0;
};
