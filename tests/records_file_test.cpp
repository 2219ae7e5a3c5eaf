// Appending to the records file through a disk that fails on cue: every
// fault the real disk seldom shows, played in-process.

#include "records/records_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DiskFile OPEN_FILE = 3;

// A disk that keeps what reaches it and says what was done to it.
class ScriptedDisk : public DiskInterface {
public:
    // How each write call ends, in turn; a call past the script takes all.
    std::vector<DiskWrite> writes;
    int open_error = 0;
    int sync_error = 0;
    LockAttempt lock = LockAttempt::granted;

    std::string written;
    std::vector<std::string> calls;
    int pauses = 0;

    DiskFile open_for_appending(const char*, int& error) override {
        calls.push_back("open");
        error = open_error;
        return open_error == 0 ? OPEN_FILE : NO_DISK_FILE;
    }
    LockAttempt try_lock(DiskFile) override { return lock; }
    void unlock(DiskFile) override { calls.push_back("unlock"); }
    DiskWrite write(DiskFile, const char* data, std::size_t length) override {
        calls.push_back("write");
        DiskWrite outcome{length, 0};
        if (write_calls_ < writes.size()) {
            outcome = writes[write_calls_];
        }
        ++write_calls_;
        written.append(data, std::min(outcome.count, length));
        return outcome;
    }
    int sync(DiskFile) override {
        calls.push_back("sync");
        return sync_error;
    }
    void close(DiskFile) override { calls.push_back("close"); }
    std::optional<FileEnd> read_end(const char*, char*, std::size_t) override { return std::nullopt; }

    void pause_milliseconds(int milliseconds) override {
        ++pauses;
        EXPECT_EQ(milliseconds, LOCK_WAIT_MS);
    }

private:
    std::size_t write_calls_ = 0;
};

const std::string BLOCK = "first line\nsecond line\n";

// What became of the block, as the drill would learn it.
std::optional<int> append(ScriptedDisk& disk) {
    std::string text = BLOCK + std::string(8, '\0');
    const FileText file{"records.txt", text.data(), BLOCK.size(), text.size()};
    std::optional<int> error;
    append_to_files(disk, &file, 1, &error);
    return error;
}

std::string on_this_platform(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' && TEXT_LINES_END_WITH_CR_LF ? std::string("\r\n") : std::string(1, c);
    }
    return converted;
}

TEST(RecordsFile, AppendsUnderTheLockSyncsAndClosesInThatOrder) {
    ScriptedDisk disk;
    EXPECT_EQ(append(disk), std::nullopt);
    EXPECT_EQ(disk.written, on_this_platform(BLOCK));
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "unlock", "close"}));
}

TEST(RecordsFile, GoesOnAfterShortWritesAndInterruptions) {
    ScriptedDisk disk;
    disk.writes = {{4, 0}, {0, EINTR}, {1, 0}, {0, EINTR}};
    EXPECT_EQ(append(disk), std::nullopt);
    EXPECT_EQ(disk.written, on_this_platform(BLOCK));
    EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "write"), 5);
}

struct FailureCase {
    const char* what;
    void (*set_up)(ScriptedDisk&);
    int error;
    std::vector<std::string> calls;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class RecordsFileFailures : public ::testing::TestWithParam<FailureCase> {};

// Each failure is told, the lock is given back and the file closed.
TEST_P(RecordsFileFailures, AreToldAndLeaveNothingHeld) {
    ScriptedDisk disk;
    GetParam().set_up(disk);
    EXPECT_EQ(append(disk), std::optional<int>(GetParam().error));
    EXPECT_EQ(disk.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecordsFileFailures,
    ::testing::Values(FailureCase{"cannot_open", [](ScriptedDisk& d) { d.open_error = EISDIR; }, EISDIR, {"open"}},
                      FailureCase{"disk_full",
                                  [](ScriptedDisk& d) {
                                      d.writes = {{0, ENOSPC}};
                                  },
                                  ENOSPC,
                                  {"open", "write", "unlock", "close"}},
                      FailureCase{"full_after_a_short_write",
                                  [](ScriptedDisk& d) {
                                      d.writes = {{5, 0}, {0, ENOSPC}};
                                  },
                                  ENOSPC,
                                  {"open", "write", "write", "unlock", "close"}},
                      FailureCase{"write_takes_nothing",
                                  [](ScriptedDisk& d) {
                                      d.writes = {{0, 0}};
                                  },
                                  EIO,
                                  {"open", "write", "unlock", "close"}},
                      FailureCase{"sync_fails",
                                  [](ScriptedDisk& d) { d.sync_error = EIO; },
                                  EIO,
                                  {"open", "write", "sync", "unlock", "close"}}),
    [](const auto& info) { return std::string(info.param.what); });

// A file system without locks, or a lock never given up, still gets the
// block: unlocked, after a bounded number of waits that no clock decides.
TEST(RecordsFile, WritesWithoutTheLockWhereThereIsNone) {
    ScriptedDisk disk;
    disk.lock = LockAttempt::unsupported;
    EXPECT_EQ(append(disk), std::nullopt);
    EXPECT_EQ(disk.pauses, 0);
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "close"}));
}

TEST(RecordsFile, WritesWithoutTheLockAfterWaitingForItLongEnough) {
    ScriptedDisk disk;
    disk.lock = LockAttempt::busy;
    EXPECT_EQ(append(disk), std::nullopt);
    EXPECT_EQ(disk.pauses, LOCK_WAITS);
    EXPECT_EQ(disk.written, on_this_platform(BLOCK));
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "close"}));
}

// A test's answers follow its block under the block's lock, so that a
// reader never sees one without the other's turn being over.
TEST(RecordsFile, AppendsTheAnswersAfterTheBlockUnderTheSameLock) {
    ScriptedDisk disk;
    std::string block = BLOCK + std::string(8, '\0');
    std::string answers = "Ann\t1\n" + std::string(8, '\0');
    const FileText texts[] = {{"records.txt", block.data(), BLOCK.size(), block.size()},
                              {"answers.txt", answers.data(), 6, answers.size()}};
    std::optional<int> errors[2];
    append_to_files(disk, texts, 2, errors);
    EXPECT_EQ(errors[0], std::nullopt);
    EXPECT_EQ(errors[1], std::nullopt);
    EXPECT_EQ(disk.written, on_this_platform(BLOCK + "Ann\t1\n"));
    EXPECT_EQ(disk.calls,
              (std::vector<std::string>{"open", "write", "sync", "open", "write", "sync", "close", "unlock", "close"}));
}

}  // namespace
