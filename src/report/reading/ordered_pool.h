#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs jobs on worker threads and hands them back in order, at most `window` ahead.
class OrderedPool {
public:
    OrderedPool(std::size_t count, unsigned threads, std::size_t window, std::function<void(std::size_t)> job);
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Waits until the next job in order has run, and returns its number.
    std::size_t next_done();

private:
    void work();

    std::function<void(std::size_t)> job_;
    std::vector<bool> done_;
    std::size_t window_;
    std::size_t next_job_ = 0;
    std::size_t handed_back_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};
