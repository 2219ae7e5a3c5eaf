// Runs jobs 0 to count - 1, or each as it is added, on worker threads and
// hands them back in order, never starting a job more than `window` ahead
// of the one waited for, so that what the jobs keep stays bounded however
// many there are. A job puts its result where the caller can take it once
// the job is handed back.

#include "report/threads/ordered_pool.h"

OrderedPool::OrderedPool(std::size_t count, unsigned threads, std::size_t window, std::function<void(std::size_t)> job)
    : job_(std::move(job)), done_(count, false), window_(window) {
    start(threads);
}

OrderedPool::OrderedPool(unsigned threads, std::size_t window, std::function<void(std::size_t)> job)
    : job_(std::move(job)), window_(window), open_(true) {
    start(threads);
}

void OrderedPool::start(unsigned threads) {
    workers_.start(threads, [this] { work(); });
}

OrderedPool::~OrderedPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
}

void OrderedPool::add() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_.push_back(false);
    }
    room_.notify_one();
}

std::size_t OrderedPool::next_done() {
    std::unique_lock<std::mutex> lock(mutex_);
    next_done_.wait(lock, [&] { return done_[handed_back_]; });
    const std::size_t done = handed_back_++;
    lock.unlock();
    // One more job may start.
    room_.notify_one();
    return done;
}

void OrderedPool::work() {
    for (;;) {
        std::size_t job = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const auto no_more = [&] { return stopping_ || (!open_ && next_job_ >= done_.size()); };
            room_.wait(lock,
                       [&] { return no_more() || (next_job_ < done_.size() && next_job_ < handed_back_ + window_); });
            if (no_more()) {
                return;
            }
            job = next_job_++;
        }
        job_(job);
        std::unique_lock<std::mutex> lock(mutex_);
        done_[job] = true;
        const bool waited_for = job == handed_back_;
        lock.unlock();
        if (waited_for) {
            next_done_.notify_one();
        }
    }
}
