// The crew's threads, kept from one pool to the next: every task gets a
// thread at once, even where tasks wait for each other, a user's tasks have
// all ended once it has, and jobs shared out among threads each run once.

#include "report/threads/thread_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Tasks that each wait until all of them have begun: they end only where
// each has a thread of its own at once. A wait that runs out is counted, so
// that a crew short of threads fails rather than hangs.
class Meeting {
public:
    explicit Meeting(unsigned expected) : expected_(expected) {}

    void attend() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++arrived_;
        all_arrived_.notify_all();
        if (!all_arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_ == expected_; })) {
            ++waited_in_vain_;
        }
    }

    unsigned arrived() const { return arrived_; }
    unsigned waited_in_vain() const { return waited_in_vain_; }

private:
    const unsigned expected_;
    std::mutex mutex_;
    std::condition_variable all_arrived_;
    unsigned arrived_ = 0;
    unsigned waited_in_vain_ = 0;
};

}  // namespace

TEST(ThreadCrew, GivesEveryTaskAThreadAtOnceRoundAfterRound) {
    // Later rounds find the threads of the earlier ones idle, and need more.
    for (const unsigned tasks : {6U, 6U, 13U, 3U}) {
        Meeting meeting(tasks);
        {
            CrewTasks started;
            started.start(tasks, [&] { meeting.attend(); });
        }
        EXPECT_EQ(meeting.arrived(), tasks);
        EXPECT_EQ(meeting.waited_in_vain(), 0U) << tasks << " tasks";
    }
}

// A pool's workers may start pools of their own, whose workers the crew
// must find while the first ones still hold theirs.
TEST(ThreadCrew, GivesTasksStartedByTasksThreadsOfTheirOwn) {
    constexpr unsigned OUTER = 4;
    constexpr unsigned INNER = 5;
    Meeting inner_meeting(OUTER * INNER);
    Meeting outer_meeting(OUTER);
    {
        CrewTasks outer;
        outer.start(OUTER, [&] {
            {
                CrewTasks inner;
                inner.start(INNER, [&] { inner_meeting.attend(); });
            }
            outer_meeting.attend();
        });
    }
    EXPECT_EQ(inner_meeting.arrived(), OUTER * INNER);
    EXPECT_EQ(inner_meeting.waited_in_vain(), 0U);
    EXPECT_EQ(outer_meeting.arrived(), OUTER);
    EXPECT_EQ(outer_meeting.waited_in_vain(), 0U);
}

// However many jobs, and however many threads take them, each job runs
// once, and all have run once the call returns.
TEST(ThreadCrew, RunsEachJobOnceOnHoweverManyThreads) {
    for (const std::size_t count : {0U, 1U, 7U, 1000U}) {
        for (const unsigned threads : {0U, 1U, 3U, 16U}) {
            std::vector<std::atomic<int>> runs(count);
            run_jobs(count, threads, [&](std::size_t job) { ++runs[job]; });
            for (std::size_t job = 0; job < count; ++job) {
                EXPECT_EQ(runs[job].load(), 1) << count << " jobs on " << threads << " threads, job " << job;
            }
        }
    }
}
