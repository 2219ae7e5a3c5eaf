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
    // The one waiting for the next job in order, and the workers waiting for room, are woken apart.
    std::condition_variable next_done_;
    std::condition_variable room_;
    std::vector<std::thread> workers_;
};
