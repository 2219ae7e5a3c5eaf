// A piece's facts add up with the others' in any order, so each thread
// merges its pieces itself rather than every piece waiting its turn on one
// thread. The students are shared out among parts, each merged into by one
// thread at a time, so that each student is held once. Only what lies
// before a failed piece counts, as where the pieces are read one after
// another, so a piece read early waits until the ones before it are read.

#include "report/reading/piece_facts.h"

#include <algorithm>
#include <functional>
#include <utility>

PieceFacts::PieceFacts(std::size_t pieces) : waiting_(pieces), failed_(pieces) {}

void PieceFacts::read(std::size_t piece, FactBook&& facts, bool failed) {
    std::vector<FactBook> counted;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (failed) {
            failed_ = std::min(failed_, piece);
        } else {
            waiting_[piece] = std::move(facts);
        }
        for (; counted_ < failed_ && waiting_[counted_]; ++counted_) {
            counted.push_back(std::move(*waiting_[counted_]));
            waiting_[counted_].reset();
        }
    }
    for (FactBook& book : counted) {
        merge(std::move(book));
    }
}

std::size_t PieceFacts::part_of(const std::string& key) { return std::hash<std::string>{}(key) % PARTS; }

void PieceFacts::merge(FactBook facts) {
    std::array<std::vector<FactBook::value_type*>, PARTS> by_part;
    for (FactBook::value_type& student : facts) {
        by_part[part_of(student.first)].push_back(&student);
    }
    for (std::size_t part = 0; part < PARTS; ++part) {
        if (by_part[part].empty()) {
            continue;
        }
        const std::lock_guard<std::mutex> lock(parts_[part].mutex);
        for (FactBook::value_type* student : by_part[part]) {
            parts_[part].students[student->first].merge(std::move(student->second));
        }
    }
}

FactBook PieceFacts::take() {
    FactBook all;
    for (Part& part : parts_) {
        const std::lock_guard<std::mutex> lock(part.mutex);
        all.merge(part.students);
    }
    return all;
}
