#include "report/class/fact_tally.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Ten minutes; longer times are rare enough to be kept one by one.
constexpr std::int64_t SHORT_TENTHS = 6000;

}  // namespace

bool is_sign_slip(const AnswerRecord& answer) {
    return !answer.was_right && answer.given &&
           static_cast<std::int64_t>(*answer.given) == -std::int64_t{answer.answer};
}

TimeCounts::TimeCounts(const TimeCounts& other)
    : kept_(other.kept_), counted_(other.counted_ ? std::make_unique<Counted>(*other.counted_) : nullptr) {}

TimeCounts& TimeCounts::operator=(const TimeCounts& other) {
    if (this != &other) {
        kept_ = other.kept_;
        counted_ = other.counted_ ? std::make_unique<Counted>(*other.counted_) : nullptr;
    }
    return *this;
}

TimeCounts::Counted& TimeCounts::counted() {
    if (!counted_) {
        counted_ = std::make_unique<Counted>();
    }
    return *counted_;
}

void TimeCounts::count(std::int64_t tenths, std::int64_t times) {
    Counted& counts = counted();
    counts.total += times;
    if (tenths >= SHORT_TENTHS) {
        counts.long_times[tenths] += times;
        return;
    }
    const auto index = static_cast<std::size_t>(tenths);
    if (index >= counts.short_times.size()) {
        counts.short_times.resize(index + 1);
    }
    counts.short_times[index] += static_cast<std::uint32_t>(times);
}

void TimeCounts::add(const TimeCounts& other) {
    for (const std::int64_t tenths : other.kept_) {
        count(tenths, 1);
    }
    if (!other.counted_) {
        return;
    }
    Counted& counts = counted();
    const Counted& more = *other.counted_;
    if (more.short_times.size() > counts.short_times.size()) {
        counts.short_times.resize(more.short_times.size());
    }
    for (std::size_t i = 0; i < more.short_times.size(); ++i) {
        counts.short_times[i] += more.short_times[i];
    }
    for (const auto& [tenths, times] : more.long_times) {
        counts.long_times[tenths] += times;
    }
    counts.total += more.total;
}

std::int64_t TimeCounts::time_at(std::int64_t index) const {
    for (std::size_t tenths = 0; tenths < counted_->short_times.size(); ++tenths) {
        index -= counted_->short_times[tenths];
        if (index < 0) {
            return static_cast<std::int64_t>(tenths);
        }
    }
    for (const auto& [tenths, times] : counted_->long_times) {
        index -= times;
        if (index < 0) {
            return tenths;
        }
    }
    return 0;
}

std::int64_t TimeCounts::median_hundredths() const {
    if (!kept_.empty()) {
        TimeCounts counted;
        counted.add(*this);
        return counted.median_hundredths();
    }
    if (!counted_ || counted_->total == 0) {
        return 0;
    }
    return (time_at((counted_->total - 1) / 2) + time_at(counted_->total / 2)) * 5;
}

void FactTally::add(bool was_right, bool sign_slip, std::int64_t tenths) {
    ++asked;
    wrong += was_right ? 0 : 1;
    sign_slips += sign_slip ? 1 : 0;
    times.add(tenths);
}

void FactTally::merge(const FactTally& other) {
    asked += other.asked;
    wrong += other.wrong;
    sign_slips += other.sign_slips;
    times.add(other.times);
}
