#pragma once

// A disk held in memory that fails on cue the ways real ones seldom do:
// it fills up, cuts a write short, fails to sync or to cut a file back, has
// its lock held by another drill, and fails a read past a given offset. It
// says what was done to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_interface.h"
#include "records/records_file.h"

class ScriptedDisk : public DiskInterface {
public:
    // The files, by path.
    std::map<std::string, std::string> files;
    // Bytes that may still be written, on all files together.
    std::size_t space_left = SIZE_MAX;
    // How each write call ends, in turn; a call past the script takes what
    // space there is.
    std::vector<DiskWrite> writes;
    int open_error = 0;
    int sync_error = 0;
    int cut_error = 0;
    bool readable = true;
    // Whether what opens is a regular file, as a pipe opened is not.
    bool regular = true;
    // A read that reaches this offset of any file fails with EIO.
    std::optional<std::int64_t> read_fails_at;
    LockAttempt lock = LockAttempt::granted;

    std::vector<std::string> calls;
    int pauses = 0;
    // After this many pauses the system would end the drill; none: never.
    std::optional<int> pauses_before_ending;

    DiskFile open_for_appending(const char* path, int& error) override {
        calls.push_back("open");
        error = open_error;
        if (open_error != 0) {
            return NO_DISK_FILE;
        }
        opened_.push_back(path);
        files[path];
        return static_cast<DiskFile>(opened_.size() - 1);
    }
    LockAttempt try_lock(DiskFile) override { return lock; }
    void unlock(DiskFile) override { calls.push_back("unlock"); }
    std::int64_t length_of(DiskFile file) override {
        const std::lock_guard<std::mutex> lock(reading_);
        return static_cast<std::int64_t>(contents(file).size());
    }
    FileEnding ending_of(DiskFile file) override {
        const std::string& text = contents(file);
        return {regular ? 0 : NOT_A_REGULAR_FILE, static_cast<std::int64_t>(text.size()),
                readable && !text.empty() && text.back() != '\n'};
    }
    DiskWrite write(DiskFile file, const char* data, std::size_t length) override {
        calls.push_back("write");
        DiskWrite outcome{std::min(length, space_left), space_left == 0 ? ENOSPC : 0};
        if (write_calls_ < writes.size()) {
            outcome = writes[write_calls_];
        }
        ++write_calls_;
        const std::size_t taken = std::min(outcome.count, length);
        contents(file).append(data, taken);
        space_left -= std::min(space_left, taken);
        return outcome;
    }
    int sync(DiskFile) override {
        calls.push_back("sync");
        return sync_error;
    }
    int cut_to(DiskFile file, std::int64_t length) override {
        calls.push_back("cut");
        if (cut_error != 0) {
            return cut_error;
        }
        std::string& text = contents(file);
        space_left += text.size() - static_cast<std::size_t>(length);
        text.resize(static_cast<std::size_t>(length));
        return 0;
    }
    void close(DiskFile) override {
        const std::lock_guard<std::mutex> lock(reading_);
        calls.push_back("close");
    }
    bool pause_milliseconds(int milliseconds) override {
        ++pauses;
        EXPECT_EQ(milliseconds, LOCK_WAIT_MS);
        return !pauses_before_ending || pauses < *pauses_before_ending;
    }
    std::optional<FileEnd> read_end(const char* path, char* buffer, std::size_t capacity) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        const std::string& text = found->second;
        const std::size_t length = std::min(capacity, text.size());
        std::copy(text.end() - static_cast<std::ptrdiff_t>(length), text.end(), buffer);
        return FileEnd{length, length == text.size()};
    }
    int read_whole(const char* path, std::size_t limit, std::string& contents) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return ENOENT;
        }
        contents = found->second.substr(0, limit + 1);
        return found->second.size() > limit ? FILE_TOO_LONG : 0;
    }
    // The report reads on several threads, which open, measure, read and close files at once.
    DiskFile open_for_reading(const char* path, int& error) override {
        const std::lock_guard<std::mutex> lock(reading_);
        if (files.count(path) == 0) {
            error = ENOENT;
            return NO_DISK_FILE;
        }
        error = 0;
        opened_.push_back(path);
        return static_cast<DiskFile>(opened_.size() - 1);
    }
    bool is_regular(DiskFile) override { return true; }
    // Each file known by its place among the paths.
    std::optional<FileIdentity> identity_of(const char* path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        return FileIdentity{0, static_cast<std::uint64_t>(std::distance(files.begin(), found))};
    }
    bool names_a_stream(const char*) override { return false; }
    DiskRead read(DiskFile file, std::int64_t offset, char* buffer, std::size_t length) override {
        const std::lock_guard<std::mutex> lock(reading_);
        std::size_t& next = next_byte_[file];
        const std::size_t at = offset == NEXT_BYTES ? next : static_cast<std::size_t>(offset);
        const std::string& text = contents(file);
        const std::size_t count = at < text.size() ? std::min(length, text.size() - at) : 0;
        if (read_fails_at && count > 0 && static_cast<std::int64_t>(at + count) > *read_fails_at) {
            return {0, EIO};
        }
        std::copy_n(text.data() + at, count, buffer);
        next = at + count;
        return {count, 0};
    }

private:
    std::string& contents(DiskFile file) { return files[opened_.at(static_cast<std::size_t>(file))]; }

    std::vector<std::string> opened_;
    std::size_t write_calls_ = 0;
    std::mutex reading_;
    std::map<DiskFile, std::size_t> next_byte_;
};

// A text as it reaches a file on this platform.
inline std::string on_this_platform(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' && TEXT_LINES_END_WITH_CR_LF ? std::string("\r\n") : std::string(1, c);
    }
    return converted;
}
