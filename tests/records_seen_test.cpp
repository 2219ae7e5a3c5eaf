// The records of earlier files, by which one read again counts once.

#include "report/reading/records_seen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<Fingerprint> drawn(std::mt19937_64& draw, std::size_t count) {
    std::vector<Fingerprint> prints;
    for (std::size_t i = 0; i < count; ++i) {
        prints.push_back({draw(), draw()});
    }
    return prints;
}

// Files of a few records and of many, enough to be kept on several threads,
// spread evenly or all alike in their first bits: each record is found in
// the file that held it first, and a record no file held in none.
TEST(RecordsSeen, FindsEachRecordInTheFileThatHeldItFirst) {
    std::mt19937_64 draw(5);
    std::vector<std::vector<Fingerprint>> files = {drawn(draw, 3), drawn(draw, 10000), drawn(draw, 64),
                                                   drawn(draw, 200000)};
    std::vector<Fingerprint> alike;
    for (std::uint64_t i = 0; i < 500; ++i) {
        alike.push_back({0x8000000000000000ULL | i, draw()});
    }
    files.push_back(alike);
    files[2].push_back(files[1][17]);  // read again: the earlier file holds it
    RecordsSeen seen;
    for (std::size_t file = 0; file < files.size(); ++file) {
        // In runs as pieces give them: the first sorted, the others not.
        std::vector<Fingerprint> first(files[file].begin(), files[file].begin() + files[file].size() / 3);
        std::sort(first.begin(), first.end(), [](const Fingerprint& a, const Fingerprint& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
        const auto rest = files[file].begin() + static_cast<std::ptrdiff_t>(first.size());
        const auto middle = rest + (files[file].end() - rest) / 2;
        seen.keep_file({first, {rest, middle}, {middle, files[file].end()}}, file, false, 3);
    }
    for (std::size_t file = 0; file < files.size(); ++file) {
        for (const Fingerprint& print : files[file]) {
            const std::optional<std::size_t> found = seen.file_with(print, false);
            ASSERT_TRUE(found.has_value()) << file;
            EXPECT_EQ(*found, print == files[1][17] ? 1U : file);
        }
    }
    for (const Fingerprint& other : drawn(draw, 1000)) {
        EXPECT_FALSE(seen.file_with(other, false).has_value());
    }
    EXPECT_FALSE(seen.file_with({0x8000000000000000ULL | 7, 1}, false).has_value());
    EXPECT_FALSE(seen.file_with(files[1][0], true).has_value()) << "answers are kept apart from tests";
}

// Records kept one at a time, as a merge keeps those of one second: a few
// or many, each found in the file that kept it first, and none once cleared.
TEST(RecordsSeen, KeepsRecordsOneAtATimeInTheFileThatKeptThemFirst) {
    std::mt19937_64 draw(9);
    for (const std::size_t count : {1U, 3U, 8U, 9U, 100U}) {
        const std::vector<Fingerprint> prints = drawn(draw, count);
        RecordsSeen seen;
        // Each file keeps its third first, then every record again.
        for (std::size_t i = 0; i < prints.size(); ++i) {
            seen.keep(prints[i], i % 3, false);
        }
        for (std::size_t file = 0; file < 3; ++file) {
            for (const Fingerprint& print : prints) {
                seen.keep(print, file, false);
            }
        }
        for (std::size_t i = 0; i < prints.size(); ++i) {
            EXPECT_EQ(seen.file_with(prints[i], false), i % 3) << count << " " << i;
            EXPECT_FALSE(seen.file_with(prints[i], true).has_value()) << count;
        }
        EXPECT_FALSE(seen.file_with(drawn(draw, 1)[0], false).has_value()) << count;
        seen.clear();
        for (const Fingerprint& print : prints) {
            EXPECT_FALSE(seen.file_with(print, false).has_value()) << count;
        }
        seen.keep(prints[0], 1, false);
        EXPECT_EQ(seen.file_with(prints[0], false), std::optional<std::size_t>(1)) << count;
    }
}

}  // namespace
