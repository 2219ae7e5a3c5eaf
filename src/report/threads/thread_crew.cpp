// Starting a thread costs more than many a piece of work, and a report
// starts pools one after another, a file at a time: their workers are the
// crew's, kept waiting between tasks. The crew lasts as long as the
// process, its threads waiting at its end, so that no thread outlives what
// it waits on.

#include "report/threads/thread_crew.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>

namespace {

class Crew {
public:
    void run(std::function<void()> task) {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        // Every task waiting has a thread: an idle one, or one started for it.
        if (idle_ < tasks_.size()) {
            std::thread([this] { serve(); }).detach();
        } else {
            task_waits_.notify_one();
        }
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            task_waits_.wait(lock, [&] { return !tasks_.empty(); });
            --idle_;
            const std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable task_waits_;
    std::deque<std::function<void()>> tasks_;
    std::size_t idle_ = 0;
};

Crew& crew() {
    static Crew* const the_crew = new Crew;
    return *the_crew;
}

}  // namespace

void run_on_crew(std::function<void()> task) { crew().run(std::move(task)); }

CrewTasks::~CrewTasks() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [&] { return running_ == 0; });
}

void CrewTasks::start(unsigned count, const std::function<void()>& work) {
    for (unsigned i = 0; i < count; ++i) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++running_;
        }
        run_on_crew([this, work] {
            work();
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--running_ == 0) {
                ended_.notify_all();
            }
        });
    }
}

// The jobs are taken in turn rather than shared out at the start, as some
// take far longer than others.
void run_jobs(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    const auto take_jobs = [&] {
        for (std::size_t taken = next++; taken < count; taken = next++) {
            job(taken);
        }
    };
    const std::size_t helping = std::min<std::size_t>(std::max(threads, 1U), count);
    CrewTasks helpers;
    helpers.start(helping > 0 ? static_cast<unsigned>(helping - 1) : 0, take_jobs);
    take_jobs();
}
