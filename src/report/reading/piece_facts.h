#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "report/class/student_facts.h"

// The facts of a file's pieces, merged on the threads that read them once every piece before is read whole.
class PieceFacts {
public:
    explicit PieceFacts(std::size_t pieces);

    // Of a piece read, its facts; of one that failed, none, and none of the pieces after it count.
    void read(std::size_t piece, FactBook&& facts, bool failed);
    // What every piece merged adds up to, once no thread reads any more.
    FactBook take();

private:
    static constexpr std::size_t PARTS = 16;
    struct Part {
        std::mutex mutex;
        FactBook students;
    };
    static std::size_t part_of(const std::string& key);
    // Taken whole, so that what a piece held is freed as soon as it is merged.
    void merge(FactBook facts);

    std::mutex mutex_;
    std::vector<std::optional<FactBook>> waiting_;
    std::size_t counted_ = 0;  // the pieces before this are read whole and merged, or being merged
    std::size_t failed_;       // the first piece that failed, or the count where none did
    std::array<Part, PARTS> parts_;
};
