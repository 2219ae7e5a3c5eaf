// One records file shared by several drills, and by drills on other
// computers that take turns through the file's lock: no block is lost or
// torn, and each is on the disk before the drill goes on.

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/disk_interface.h"
#include "records/records_file.h"

#include "dialogue.h"
#include "program_runner.h"
#include "scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class ManyAtOnce : public InScratchDirectory {};

// Whether a run shows that the program under Wine never started: no byte of
// output, which a drill that began writes at once. Wine may fail so under
// load; nothing else is run again.
bool never_started_under_wine(const Outcome& outcome) {
    return under_wine() && outcome.output.empty() && outcome.status != 0;
}

TEST_F(ManyAtOnce, EightDrillsInOneDirectoryKeepEveryBlockWhole) {
    constexpr int DRILLS = 8;
    constexpr int TESTS_EACH = 40;
    std::vector<std::string> expected_blocks;
    std::vector<std::thread> drills;
    std::vector<Outcome> outcomes(DRILLS);
    std::vector<int> starts(DRILLS, 0);
    for (int d = 0; d < DRILLS; ++d) {
        const std::string name = "drill-" + std::to_string(d);
        expected_blocks.push_back(as_written(Transcript(NOW_STAMP).block(name, 9, 0, "F")));
        std::string script = name + "\n9\n";
        for (int t = 0; t < TESTS_EACH; ++t) {
            script += repeated("x\n", 20) + (t + 1 < TESTS_EACH ? "y\n" : "n\n");
        }
        drills.emplace_back([&, d, script] {
            Launch launch = scripted(script, clock_held_at(NOW, "UTC0"));
            launch.errors_to = std::filesystem::absolute("errors-" + std::to_string(d));
            do {
                outcomes[d] = run_program(launch);
            } while (never_started_under_wine(outcomes[d]) && ++starts[d] < 3);
        });
    }
    for (std::thread& drill : drills) {
        drill.join();
    }
    // Each drill ran to its end and said nothing of a lost test.
    for (int d = 0; d < DRILLS; ++d) {
        EXPECT_TRUE(outcomes[d].finished) << "drill " << d;
        EXPECT_EQ(outcomes[d].status, 0) << "drill " << d;
        const std::string errors = contents_of("errors-" + std::to_string(d));
        EXPECT_EQ(errors.find("quorvil:"), std::string::npos) << "drill " << d << ": " << errors;
        EXPECT_EQ(count_of(outcomes[d].output, "Do you want to go again?"), TESTS_EACH) << "drill " << d;
        if (starts[d] > 0) {
            std::printf("drill %d: Wine did not start it %d times\n", d, starts[d]);
        }
    }

    std::map<std::string, int> blocks_seen;
    const std::string all = records();
    const std::size_t block_size = expected_blocks[0].size();
    ASSERT_EQ(all.size(), block_size * DRILLS * TESTS_EACH);
    for (std::size_t at = 0; at < all.size(); at += block_size) {
        ++blocks_seen[all.substr(at, block_size)];
    }
    for (const std::string& block : expected_blocks) {
        EXPECT_EQ(blocks_seen[block], TESTS_EACH) << block;
    }
}

// A lock another program holds on the records file: by default the one
// byte that drills take turns on, as another drill holds it. It belongs to
// its open file, so reading the file meanwhile does not drop it.
class HeldLock {
public:
    explicit HeldLock(off_t start = LOCK_BYTE, off_t length = 1)
        : file_(open("records.txt", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        struct flock bytes {};
        bytes.l_type = F_WRLCK;
        bytes.l_whence = SEEK_SET;
        bytes.l_start = start;
        bytes.l_len = length;
        held_ = file_ >= 0 && fcntl(file_, F_OFD_SETLK, &bytes) == 0;
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool held() const { return held_; }

    void release() {
        if (file_ >= 0) {
            close(file_);
            file_ = -1;
        }
    }

private:
    int file_;
    bool held_ = false;
};

// The process other than this one that has the records file open: the
// drill that has come to its report and is waiting for the lock; 0 for none.
pid_t process_with_records_open() {
    const std::filesystem::path records = std::filesystem::canonical("records.txt");
    const std::string own = std::to_string(getpid());
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid == own || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", error)) {
            if (std::filesystem::read_symlink(fd.path(), error) == records) {
                return static_cast<pid_t>(std::stol(pid));
            }
        }
    }
    return 0;
}

bool records_opened_elsewhere() { return process_with_records_open() != 0; }

bool wait_until(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class RecordsLock : public InScratchDirectory {
protected:
    // One whole test, then no more.
    Dialogue one_test() {
        Dialogue dialogue("Kai", 7, NOW, NOW_STAMP);
        dialogue.take_test(ODD_RIGHT, "F").reply("n");
        return dialogue;
    }

    // Starts the drill on the dialogue; true once it has opened the records
    // file to append its block.
    bool started_and_waiting(const Dialogue& dialogue,
                             std::vector<std::string> environment = clock_held_at(NOW, "UTC0")) {
        drill_ = std::thread([this, script = dialogue.script(), environment] {
            outcome_ = run_program(scripted(script, environment));
            finished_ = true;
        });
        return wait_until(records_opened_elsewhere, 60s);
    }

    void TearDown() override {
        if (drill_.joinable()) {
            drill_.join();
        }
        InScratchDirectory::TearDown();
    }

    std::thread drill_;
    Outcome outcome_;
    std::atomic<bool> finished_{false};
};

TEST_F(RecordsLock, TheDrillWaitsForItAndThenWritesItsBlockWhole) {
    HeldLock lock;
    ASSERT_TRUE(lock.held());
    const Dialogue dialogue = one_test();
    ASSERT_TRUE(started_and_waiting(dialogue));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(finished_);
    EXPECT_EQ(records(), "");
    lock.release();
    drill_.join();
    EXPECT_EQ(outcome_.status, 0);
    EXPECT_EQ(records(), as_written(dialogue.records()));
}

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

// The summary on the screen says the test is kept: an interrupt while the
// drill waits to write it down takes effect once the block is written.
TEST_F(RecordsLock, AnInterruptWhileWaitingForItEndsTheDrillOnceTheBlockIsWritten) {
    if (under_wine()) {
        GTEST_SKIP() << "a signal sent to a program under Wine is no console event";
    }
    for (const int signal : INTERRUPTS) {
        std::filesystem::remove("records.txt");
        finished_ = false;
        HeldLock lock;
        ASSERT_TRUE(lock.held());
        const Dialogue dialogue = one_test();
        ASSERT_TRUE(started_and_waiting(dialogue));
        ASSERT_EQ(kill(process_with_records_open(), signal), 0);
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(finished_);
        lock.release();
        drill_.join();
        EXPECT_EQ(outcome_.signal, signal);
        EXPECT_EQ(records(), as_written(dialogue.records()));
        EXPECT_EQ(outcome_.output.find("go again"), std::string::npos);
    }
}

// Outside the writing down, an interrupt ends the drill at once, as it
// would any program: after a test is kept, at the next test's problem.
TEST_F(RecordsLock, AnInterruptAtAPromptEndsTheDrillAtOnce) {
    if (under_wine()) {
        GTEST_SKIP() << "a signal sent to a program under Wine is no console event";
    }
    for (const int signal : INTERRUPTS) {
        std::filesystem::remove("records.txt");
        Dialogue dialogue("Kai", 7, NOW, NOW_STAMP);
        dialogue.take_test(ODD_RIGHT, "F").reply("y");
        PipedProgram drill(clock_held_at(NOW, "UTC0"));
        drill.type(dialogue.script());
        ASSERT_TRUE(wait_until([&] { return records() == as_written(dialogue.records()); }, 30s));
        // On to the next test's first problem, where it waits for an answer.
        std::this_thread::sleep_for(300ms);
        const auto sent = Clock::now();
        EXPECT_EQ(drill.end_by(signal), signal);
        EXPECT_LT(Clock::now() - sent, 2s);
        EXPECT_EQ(records(), as_written(dialogue.records()));
    }
}

// The wait is counted, not timed: with the monotonic clock held still as
// well, a wait that watched the clock never ended.
TEST_F(RecordsLock, HeldPastTheLimitStillLetsTheBlockBeWrittenWithEveryClockHeldStill) {
    HeldLock lock;
    ASSERT_TRUE(lock.held());
    const Dialogue dialogue = one_test();
    ASSERT_TRUE(started_and_waiting(dialogue, clock_held_at(NOW, "UTC0")));
    const auto waiting_since = Clock::now();
    ASSERT_TRUE(wait_until([&] { return records() == as_written(dialogue.records()); }, 30s));
    EXPECT_GE(Clock::now() - waiting_since, 9s);
    drill_.join();
    EXPECT_EQ(outcome_.status, 0);
}

// Drills take turns on one byte past the records, never on the records
// themselves, which a Windows drill or an SMB share would then be refused
// to write.
TEST_F(RecordsLock, OnTheRecordsThemselvesDoesNotHoldTheDrill) {
    HeldLock lock(0, 1 << 20);
    ASSERT_TRUE(lock.held());
    const Dialogue dialogue = one_test();
    const auto started = Clock::now();
    const Outcome outcome = run_program(scripted(dialogue.script(), clock_held_at(NOW, "UTC0")));
    // Held, the drill would wait out all its pauses; a Wine that starts
    // slowly under load takes some seconds of them, never all.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(LOCK_WAITS * LOCK_WAIT_MS * 9 / 10));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(records(), as_written(dialogue.records()));
}

// The order in which the drill appends a block, under strace.
class AppendingUnderTrace : public InScratchDirectory {};

TEST_F(AppendingUnderTrace, OpensLocksWritesOnceSyncsUnlocksAndCloses) {
    const std::filesystem::path trace = std::filesystem::absolute("trace");
    Dialogue dialogue("Lee", 5, NOW, NOW_STAMP);
    dialogue.take_test(ALL_RIGHT, "A+").reply("n");
    Launch launch = scripted(dialogue.script(), clock_held_at(NOW, "UTC0"));
    const std::string calls = "trace=openat,open,fcntl,write,pwrite64,fsync,fdatasync,close";
    launch.wrapper = {QUORVIL_STRACE, "-qq", "-o", trace.string(), "-e", "signal=none", "-e", calls};
#ifdef QUORVIL_SANITIZED
    // The leak checker cannot run under a tracer.
    launch.environment.push_back("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0");
#endif
    ASSERT_EQ(run_program(launch).status, 0);
    ASSERT_EQ(records(), dialogue.records());

    // Each call on the records file, by name, after the file was opened.
    std::ifstream lines(trace);
    std::vector<std::string> on_records;
    std::string records_fd;
    const std::regex opened(R"(^open(at)?\(.*"records\.txt".*= (\d+)$)");
    const std::regex call(R"(^(\w+)\((\d+)[,)](.*)$)");
    for (std::string line; on_records.size() < 8 && std::getline(lines, line);) {
        std::smatch match;
        if (records_fd.empty() && std::regex_match(line, match, opened)) {
            records_fd = match[2];
            on_records.push_back("open");
        } else if (std::regex_match(line, match, call) && match[2] == records_fd) {
            const std::string name = match[1];
            const std::string rest = match[3];
            on_records.push_back(name);
            if (rest.find("F_WRLCK") != std::string::npos) {
                on_records.back() += " lock";
            } else if (rest.find("F_UNLCK") != std::string::npos) {
                on_records.back() += " unlock";
            } else if (name == "write") {
                EXPECT_NE(rest.find("= " + std::to_string(dialogue.records().size())), std::string::npos) << line;
            }
            if (name == "close") {
                break;
            }
        }
    }
    EXPECT_EQ(on_records,
              (std::vector<std::string>{"open", "fcntl lock", "write", "fdatasync", "fcntl unlock", "close"}));
}

}  // namespace
