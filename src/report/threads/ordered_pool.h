#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "report/threads/thread_crew.h"

// Runs jobs on worker threads and hands them back in order, at most `window` ahead.
class OrderedPool {
public:
    // Jobs 0 to count - 1.
    OrderedPool(std::size_t count, unsigned threads, std::size_t window, std::function<void(std::size_t)> job);
    // Jobs numbered from 0 as add() tells of each, for work whose end is not known at the start.
    OrderedPool(unsigned threads, std::size_t window, std::function<void(std::size_t)> job);
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // One job more, which may start once its number is within the window.
    void add();
    // Waits until the next job in order has run, and returns its number.
    std::size_t next_done();

private:
    void start(unsigned threads);
    void work();

    std::function<void(std::size_t)> job_;
    std::vector<bool> done_;
    std::size_t window_;
    std::size_t next_job_ = 0;
    std::size_t handed_back_ = 0;
    // Whether jobs may yet be added, so that a worker with none waits.
    bool open_ = false;
    bool stopping_ = false;
    std::mutex mutex_;
    // The one waiting for the next job in order, and the workers waiting for room, are woken apart.
    std::condition_variable next_done_;
    std::condition_variable room_;
    // Last, so that the workers have stopped before what they use goes.
    CrewTasks workers_;
};
