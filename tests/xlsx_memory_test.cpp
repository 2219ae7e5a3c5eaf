// A spreadsheet whose rows could not all be made into text, for want of
// memory on the threads that make it, is refused when it is closed, not
// written as if whole.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "constant_memory_book.h"
#include "scratch_directory.h"

extern "C" {
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

std::atomic<bool> short_of_memory{false};
std::thread::id writing_thread;

}  // namespace

// While memory is short, a block grows on no thread but the one writing the book.
extern "C" void* realloc(void* block, std::size_t size) {
    if (short_of_memory && std::this_thread::get_id() != writing_thread) {
        return nullptr;
    }
    return __libc_realloc(block, size);
}

namespace {

using SpreadsheetShortOfMemory = InScratchDirectory;

TEST_F(SpreadsheetShortOfMemory, RefusesABookWhoseRowsCouldNotBeMadeIntoText) {
    writing_thread = std::this_thread::get_id();
    std::string folder = ".";
    const auto [book, sheet] = constant_memory_book("short.xlsx", folder);
    ASSERT_NE(book, nullptr);
    short_of_memory = true;
    for (lxw_row_t row = 0; row < 100000; ++row) {
        worksheet_write_number(sheet, row, 0, row, nullptr);
    }
    const lxw_error closed = workbook_close(book);
    short_of_memory = false;
    EXPECT_EQ(closed, LXW_ERROR_MEMORY_MALLOC_FAILED);
}

}  // namespace
