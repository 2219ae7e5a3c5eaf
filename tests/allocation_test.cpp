// The drill allocates nothing while it runs tests: the heap use of a run
// does not grow with the number of problems asked.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "dialogue.h"
#include "drill/drill_driver.h"
#include "scratch_directory.h"
#include "temporary_stream.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the process, the C library's own included, passes here.
extern "C" {
void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++allocations;
    return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
}

namespace {

class Allocations : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    // Allocations made while the drill runs `tests` tests, all answered.
    static long during_tests(int tests) {
        Dialogue dialogue("Ann", 12, NOW, NOW_STAMP);
        for (int test = 1; test <= tests; ++test) {
            dialogue.take_test(ODD_RIGHT, "F").reply(test < tests ? "y" : "n");
        }
        const TemporaryStream input(dialogue.script());
        const TemporaryStream output;
        const long before = allocations;
        run_drill({input.get(), output.get(), stderr}, {[] { return NOW; }, [] { return std::int64_t{0}; }},
                  system_disk(), DrillSettings{});
        const long made = allocations - before;
        EXPECT_EQ(output.contents(), dialogue.console());
        return made;
    }
};

TEST_F(Allocations, DoNotGrowWithTheProblemsAsked) {
    during_tests(1);
    const long one_test = during_tests(1);
    EXPECT_EQ(during_tests(15), one_test);
    // What is left is the streams' buffers, made at their first use.
    EXPECT_LE(one_test, 2);
}

}  // namespace
