// Appending to the records file through a disk that fails on cue: every
// fault the real disk seldom shows, played in-process.

#include "records/records_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "scripted_disk.h"

// Found by the test framework beside AppendOutcome.
bool operator==(const AppendOutcome& a, const AppendOutcome& b) {
    return a.error == b.error && a.may_hold_part == b.may_hold_part;
}

void PrintTo(const AppendOutcome& outcome, std::ostream* os) {
    *os << "{error " << outcome.error << (outcome.may_hold_part ? ", may hold part}" : "}");
}

namespace {

const std::string BLOCK = "first line\nsecond line\n";
const std::string EARLIER = "an earlier block\n";

// A text of the two lines, with the room an append needs.
struct Text {
    explicit Text(const std::string& lines) : bytes(lines + std::string(append_room(2), '\0')), length(lines.size()) {}
    FileText for_file(const char* path) { return {path, bytes.data(), length, bytes.size()}; }
    std::string bytes;
    std::size_t length;
};

// What became of the block, as the drill would learn it.
AppendOutcome append(ScriptedDisk& disk) {
    Text text(BLOCK);
    const FileText file = text.for_file("records.txt");
    AppendOutcome outcome;
    append_to_files(disk, &file, 1, &outcome);
    return outcome;
}

constexpr AppendOutcome WRITTEN{0, false};

TEST(RecordsFile, AppendsUnderTheLockSyncsAndClosesInThatOrder) {
    ScriptedDisk disk;
    disk.files["records.txt"] = on_this_platform(EARLIER);
    EXPECT_EQ(append(disk), WRITTEN);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(EARLIER + BLOCK));
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "unlock", "close"}));
}

TEST(RecordsFile, GoesOnAfterShortWritesAndInterruptions) {
    ScriptedDisk disk;
    disk.writes = {{4, 0}, {0, EINTR}, {1, 0}, {0, EINTR}};
    EXPECT_EQ(append(disk), WRITTEN);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(BLOCK));
    EXPECT_EQ(std::count(disk.calls.begin(), disk.calls.end(), "write"), 5);
}

// A line left torn by a crash or an editor stays a line of its own; a file
// that cannot be read is appended to as it is.
TEST(RecordsFile, BeginsWithALineEndAfterATornLastLine) {
    for (const std::string& before : {std::string(), on_this_platform(EARLIER)}) {
        ScriptedDisk disk;
        disk.files["records.txt"] = before;
        append(disk);
        EXPECT_EQ(disk.files["records.txt"], before + on_this_platform(BLOCK));
    }
    ScriptedDisk torn;
    torn.files["records.txt"] = "Time/perf";
    EXPECT_EQ(append(torn), WRITTEN);
    EXPECT_EQ(torn.files["records.txt"], "Time/perf" + on_this_platform("\n" + BLOCK));

    ScriptedDisk unreadable;
    unreadable.readable = false;
    unreadable.files["records.txt"] = "Time/perf";
    append(unreadable);
    EXPECT_EQ(unreadable.files["records.txt"], "Time/perf" + on_this_platform(BLOCK));
}

struct FailureCase {
    const char* what;
    void (*set_up)(ScriptedDisk&);
    AppendOutcome outcome;
    std::vector<std::string> calls;
    // What the file holds after, behind the earlier block.
    std::string left;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class RecordsFileFailures : public ::testing::TestWithParam<FailureCase> {};

// Each failure is told, what was written of the block is cut back out while
// the lock is held, the lock is given back and the file closed. Where the
// block cannot be taken back, the drill learns that the file may hold part
// of it.
TEST_P(RecordsFileFailures, AreToldTakenBackAndLeaveNothingHeld) {
    ScriptedDisk disk;
    disk.files["records.txt"] = on_this_platform(EARLIER);
    GetParam().set_up(disk);
    EXPECT_EQ(append(disk), GetParam().outcome);
    EXPECT_EQ(disk.calls, GetParam().calls);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(EARLIER) + GetParam().left);
}

const std::string PART = on_this_platform(BLOCK).substr(0, 5);

INSTANTIATE_TEST_SUITE_P(
    Faults, RecordsFileFailures,
    ::testing::Values(
        FailureCase{"cannot_open", [](ScriptedDisk& d) { d.open_error = EISDIR; }, {EISDIR, false}, {"open"}, ""},
        FailureCase{"no_regular_file_once_open",
                    [](ScriptedDisk& d) { d.regular = false; },
                    {NOT_A_REGULAR_FILE, false},
                    {"open", "unlock", "close"},
                    ""},
        FailureCase{"disk_full",
                    [](ScriptedDisk& d) { d.space_left = 0; },
                    {ENOSPC, false},
                    {"open", "write", "unlock", "close"},
                    ""},
        FailureCase{"full_after_a_short_write",
                    [](ScriptedDisk& d) { d.space_left = 5; },
                    {ENOSPC, false},
                    {"open", "write", "write", "cut", "sync", "unlock", "close"},
                    ""},
        FailureCase{"write_takes_nothing",
                    [](ScriptedDisk& d) {
                        d.writes = {{0, 0}};
                    },
                    {EIO, false},
                    {"open", "write", "unlock", "close"},
                    ""},
        FailureCase{"sync_fails",
                    [](ScriptedDisk& d) { d.sync_error = EIO; },
                    {EIO, false},
                    {"open", "write", "sync", "cut", "sync", "unlock", "close"},
                    ""},
        FailureCase{"cut_fails",
                    [](ScriptedDisk& d) {
                        d.space_left = 5;
                        d.cut_error = EIO;
                    },
                    {ENOSPC, true},
                    {"open", "write", "write", "cut", "unlock", "close"},
                    PART},
        // Unlocked, what others appended since may follow: nothing is cut.
        FailureCase{"full_without_locks",
                    [](ScriptedDisk& d) {
                        d.space_left = 5;
                        d.lock = LockAttempt::unsupported;
                    },
                    {ENOSPC, true},
                    {"open", "write", "write", "close"},
                    PART},
        FailureCase{"full_after_the_lock_wait_ran_out",
                    [](ScriptedDisk& d) {
                        d.space_left = 5;
                        d.lock = LockAttempt::busy;
                    },
                    {ENOSPC, true},
                    {"open", "write", "write", "close"},
                    PART}),
    [](const auto& info) { return std::string(info.param.what); });

// A file system without locks, or a lock never given up, still gets the
// block: unlocked, after a bounded number of waits that no clock decides.
TEST(RecordsFile, WritesWithoutTheLockWhereThereIsNone) {
    ScriptedDisk disk;
    disk.lock = LockAttempt::unsupported;
    EXPECT_EQ(append(disk), WRITTEN);
    EXPECT_EQ(disk.pauses, 0);
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "close"}));
}

TEST(RecordsFile, WritesWithoutTheLockAfterWaitingForItLongEnough) {
    ScriptedDisk disk;
    disk.lock = LockAttempt::busy;
    EXPECT_EQ(append(disk), WRITTEN);
    EXPECT_EQ(disk.pauses, LOCK_WAITS);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(BLOCK));
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"open", "write", "sync", "close"}));
}

// Where the system is about to end the drill, the wait ends at once and
// the block is written in the time left.
TEST(RecordsFile, StopsWaitingForTheLockWhenTheSystemCannotWait) {
    ScriptedDisk disk;
    disk.lock = LockAttempt::busy;
    disk.pauses_before_ending = 3;
    EXPECT_EQ(append(disk), WRITTEN);
    EXPECT_EQ(disk.pauses, 3);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(BLOCK));
}

// A test's answers follow its block under the block's lock, so that a
// reader never sees one without the other's turn being over; answers that
// fail there are taken back under that lock too.
TEST(RecordsFile, AppendsTheAnswersAfterTheBlockUnderTheSameLock) {
    ScriptedDisk disk;
    Text block(BLOCK);
    Text answers("Ann\t1\n");
    const FileText texts[] = {block.for_file("records.txt"), answers.for_file("answers.txt")};
    AppendOutcome outcomes[2];
    append_to_files(disk, texts, 2, outcomes);
    EXPECT_EQ(outcomes[0], WRITTEN);
    EXPECT_EQ(outcomes[1], WRITTEN);
    EXPECT_EQ(disk.files["records.txt"], on_this_platform(BLOCK));
    EXPECT_EQ(disk.files["answers.txt"], on_this_platform("Ann\t1\n"));
    EXPECT_EQ(disk.calls,
              (std::vector<std::string>{"open", "write", "sync", "open", "write", "sync", "close", "unlock", "close"}));

    ScriptedDisk full;
    full.space_left = on_this_platform(BLOCK).size() + 3;
    Text block_again(BLOCK);
    Text answers_again("Ann\t1\n");
    const FileText again[] = {block_again.for_file("records.txt"), answers_again.for_file("answers.txt")};
    append_to_files(full, again, 2, outcomes);
    EXPECT_EQ(outcomes[0], WRITTEN);
    EXPECT_EQ(outcomes[1], (AppendOutcome{ENOSPC, false}));
    EXPECT_EQ(full.files["answers.txt"], "");
}

}  // namespace
