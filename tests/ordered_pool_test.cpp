// The pool hands every job back once, in order, never running one more than
// its window ahead of the one waited for, and stops cleanly part way.

#include "report/threads/ordered_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace {

struct PoolCase {
    std::size_t jobs;
    unsigned threads;
    std::size_t window;
    // Whether the jobs are added one at a time as the first are handed back, their number not told.
    bool added = false;
};

void PrintTo(const PoolCase& pool_case, std::ostream* out) {
    *out << pool_case.jobs << " jobs on " << pool_case.threads << " threads, window " << pool_case.window
         << (pool_case.added ? ", added as they come" : "");
}

class OrderedPoolRuns : public testing::TestWithParam<PoolCase> {};

TEST_P(OrderedPoolRuns, HandsEveryJobBackInOrderWithinItsWindow) {
    const PoolCase pool_case = GetParam();
    std::atomic<std::size_t> handed_back{0};
    std::atomic<std::size_t> furthest_ahead{0};
    std::vector<std::atomic<int>> runs(pool_case.jobs);
    const auto run_job = [&](std::size_t job) {
        const std::size_t ahead = job - std::min(job, handed_back.load());
        std::size_t seen = furthest_ahead.load();
        while (ahead > seen && !furthest_ahead.compare_exchange_weak(seen, ahead)) {
        }
        // Jobs of uneven length finish out of order.
        if (job % 7 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ++runs[job];
    };
    std::optional<OrderedPool> pool;
    std::size_t added = 0;
    if (pool_case.added) {
        pool.emplace(pool_case.threads, pool_case.window, run_job);
    } else {
        pool.emplace(pool_case.jobs, pool_case.threads, pool_case.window, run_job);
    }
    for (std::size_t expected = 0; expected < pool_case.jobs; ++expected) {
        // A few more than the window, so that some wait for room.
        for (; pool_case.added && added < std::min(pool_case.jobs, expected + pool_case.window + 2); ++added) {
            pool->add();
        }
        const std::size_t done = pool->next_done();
        ASSERT_EQ(done, expected);
        ASSERT_EQ(runs[done].load(), 1) << "handed back before it ran, or run twice";
        handed_back = done + 1;
    }
    // Seen from here, the one waited for may be told a moment late.
    EXPECT_LE(furthest_ahead.load(), pool_case.window);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderedPoolRuns,
                         testing::Values(PoolCase{1, 1, 1}, PoolCase{500, 1, 3}, PoolCase{500, 8, 1},
                                         PoolCase{500, 8, 3}, PoolCase{2000, 16, 18}, PoolCase{3, 8, 16},
                                         PoolCase{1, 1, 1, true}, PoolCase{500, 1, 3, true}, PoolCase{500, 8, 1, true},
                                         PoolCase{2000, 16, 18, true}));

TEST(OrderedPool, StopsWithJobsNotYetTaken) {
    std::atomic<std::size_t> ran{0};
    {
        OrderedPool pool(1000, 4, 6, [&](std::size_t) { ++ran; });
        EXPECT_EQ(pool.next_done(), 0U);
        EXPECT_EQ(pool.next_done(), 1U);
    }
    // Only jobs within the window of the one waited for ran.
    EXPECT_LE(ran.load(), 2U + 6U);
}

}  // namespace
