#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

// Runs the task on a thread kept from one task to the next, or a new one where none is idle.
void run_on_crew(std::function<void()> task);

// The tasks one user of the crew has started, each waited for as the user ends.
class CrewTasks {
public:
    CrewTasks() = default;
    ~CrewTasks();
    CrewTasks(const CrewTasks&) = delete;
    CrewTasks& operator=(const CrewTasks&) = delete;

    // Starts `count` tasks, each running `work`.
    void start(unsigned count, const std::function<void()>& work);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    unsigned running_ = 0;
};

// Runs job(0) to job(count - 1) on this thread and up to `threads - 1` of the crew, each taking the next in turn.
void run_jobs(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);
