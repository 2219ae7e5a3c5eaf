/*
 * Tallies the answers to a fact: how many were asked and wrong, how long they took, which came
 * last, and when the fact was forgiven. An answer enters through FactTally::add, and tallies made
 * apart are joined by merge, which passes the other's kept answers through the same add_recent and
 * add_fluency helpers. Both helpers place answers by comes_before rather than by arrival. Times
 * wait in a plain list and are counted by value once they are merged or a median is asked for.
 */
#include "report/fact_tally.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

// Ten minutes; longer times are rare enough to be kept one by one.
constexpr std::int64_t SHORT_TENTHS = 6000;

}  // namespace

bool comes_before(const AnswerOrder& a, const AnswerOrder& b) {
    // The number in the test weighs more than the reading order, although the struct declares them
    // the other way round.
    return std::tie(a.start_seconds, a.number, a.read_order) < std::tie(b.start_seconds, b.number, b.read_order);
}

bool is_sign_slip(const AnswerRecord& answer) {
    // Negated in 64 bits, so that the smallest value of a narrower type cannot overflow. For an
    // answer of 12, only -12 is a slip.
    return !answer.was_right && answer.given &&
           static_cast<std::int64_t>(*answer.given) == -std::int64_t{answer.answer};
}

// The counts are held by a unique_ptr, so a copy needs its own Counted; an empty pointer stays
// empty.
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
    // A time of exactly 6000 tenths already goes to the map. Below that the time is itself the
    // index, so it must not be negative, and the vector grows only as far as the longest short
    // time seen.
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
    // Only the other's list is counted here. This object's own kept_ stays as it is, so both
    // stores may be filled at once until the median joins them.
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

// The time at a position, from 0, in the sorted order of the counted times. With two answers at 15
// and one at 20, index 2 falls to 0 after the first count and to -1 after the second, giving 20.
// The long times come after, as they are all larger and the map is sorted. counted_ must exist.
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
    // The list is counted into a fresh object whose own list stays empty, so the call below goes
    // one level deep and this object is unchanged.
    if (!kept_.empty()) {
        TimeCounts counted;
        counted.add(*this);
        return counted.median_hundredths();
    }
    if (!counted_ || counted_->total == 0) {
        return 0;
    }
    // The two positions are the same for an odd count. Half the sum of two tenths, in hundredths,
    // is the sum times 5: 15 and 20 give 175.
    return (time_at((counted_->total - 1) / 2) + time_at(counted_->total / 2)) * 5;
}

void FactTally::add(const AnswerOrder& order, bool was_right, bool sign_slip, std::int64_t tenths,
                    std::int64_t fluent_tenths) {
    ++asked;
    wrong += was_right ? 0 : 1;
    sign_slips += sign_slip ? 1 : 0;
    times.add(tenths);
    add_recent({order, tenths, was_right});
    // An answer exactly at the limit is fluent. The limit is applied here for good, while state
    // takes its own, so both need the same one to agree.
    add_fluency(order, was_right && tenths <= fluent_tenths);
}

void FactTally::merge(const FactTally& other) {
    asked += other.asked;
    wrong += other.wrong;
    sign_slips += other.sign_slips;
    times.add(other.times);
    for (std::size_t i = 0; i < other.recent_count; ++i) {
        add_recent(other.recent[i]);
    }
    // The answer that was not fluent goes first: it clears earlier fluent ones out of the full
    // array, making room for the later ones that follow. The other way round, those would be
    // turned away before the room was made.
    if (other.last_not_fluent) {
        add_fluency(*other.last_not_fluent, false);
    }
    for (std::size_t i = 0; i < other.fluent_after_count; ++i) {
        add_fluency(other.fluent_after[i], true);
    }
}

void FactTally::add_fluency(const AnswerOrder& order, bool fluent) {
    // Answers up to the last one that was not fluent can no longer change the run.
    if (last_not_fluent && !comes_before(*last_not_fluent, order)) {
        return;
    }
    if (!fluent) {
        last_not_fluent = order;
        const auto end = std::remove_if(fluent_after.begin(), fluent_after.begin() + fluent_after_count,
                                        [&](const AnswerOrder& kept) { return !comes_before(order, kept); });
        fluent_after_count = static_cast<std::size_t>(end - fluent_after.begin());
        return;
    }
    // The first few after the last that was not fluent, in order.
    std::size_t at = fluent_after_count;
    // When the array is full, an earlier answer pushes out the latest one, because only the first
    // three count.
    if (at == RECENT_ANSWERS) {
        if (!comes_before(order, fluent_after[at - 1])) {
            return;
        }
        --at;
    } else {
        ++fluent_after_count;
    }
    while (at > 0 && comes_before(order, fluent_after[at - 1])) {
        fluent_after[at] = fluent_after[at - 1];
        --at;
    }
    fluent_after[at] = order;
}

std::optional<std::int64_t> FactTally::forgiven_at() const {
    if (!last_not_fluent || fluent_after_count < RECENT_ANSWERS) {
        return std::nullopt;
    }
    return fluent_after[RECENT_ANSWERS - 1].start_seconds;
}

void FactTally::add_recent(const RecentAnswer& answer) {
    if (recent_count == RECENT_ANSWERS) {
        // The array is sorted, so a full one drops its oldest, unless the new answer is no later
        // than that.
        if (!comes_before(recent[0].order, answer.order)) {
            return;
        }
        std::move(recent.begin() + 1, recent.end(), recent.begin());
        --recent_count;
    }
    std::size_t at = recent_count;
    while (at > 0 && comes_before(answer.order, recent[at - 1].order)) {
        recent[at] = recent[at - 1];
        --at;
    }
    recent[at] = answer;
    ++recent_count;
}

FactState FactTally::state(std::int64_t fluent_tenths) const {
    // A wrong answer decides at once, but a slow one must wait, since a later one may be wrong.
    // With no answers the result is fluent.
    bool slow = false;
    for (std::size_t i = 0; i < recent_count; ++i) {
        if (!recent[i].was_right) {
            return FactState::missed;
        }
        slow = slow || recent[i].tenths > fluent_tenths;
    }
    return slow ? FactState::slow : FactState::fluent;
}
