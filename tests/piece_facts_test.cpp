/*
 * Builds small fact books, one per numbered piece, feeds them to PieceFacts in chosen orders, and
 * checks what the book it gives back holds. Each piece asks a different fact, so a counted fact
 * names the piece it came from. One test plays orders and failures on a single thread; the other
 * has four threads call read on one shared PieceFacts. In both, take comes after the last read.
 */
#include "report/reading/piece_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Piece `piece` holds one answer of ann's to 1 × (piece + 1) and, every third piece, one of ben's.
FactBook piece_of_answers(std::int32_t piece) {
    FactBook book;
    AnswerRecord answer;
    answer.left = 1;
    // The right factor is the piece number plus one, which pieces_counted undoes: piece 4 asks 1 ×
    // 5, and 5 - 1 gives 4 again.
    answer.right = piece + 1;
    answer.answer = piece + 1;
    answer.given = answer.answer;
    answer.was_right = true;
    answer.tenths = 20;
    book["ann"].add(answer, "Ann", piece);
    if (piece % 3 == 0) {
        book["ben"].add(answer, "Ben", piece);
    }
    return book;
}

// Of each student, the pieces whose answer was counted.
std::set<std::int32_t> pieces_counted(FactBook& book, const char* student) {
    std::set<std::int32_t> pieces;
    book[student].finish();
    for (const auto& [fact, tally] : book[student].facts.entries()) {
        pieces.insert(static_cast<std::int32_t>(fact.right) - 1);
        // The set would hide a piece added twice, so the tally must show one asking.
        EXPECT_EQ(tally.asked(), 1) << student << " " << fact.right;
    }
    return pieces;
}

// The end is left out: up_to(5, 3) is {0, 3}, and up_to(0) is empty.
std::set<std::int32_t> up_to(std::int32_t end, std::int32_t step = 1) {
    std::set<std::int32_t> pieces;
    for (std::int32_t piece = 0; piece < end; piece += step) {
        pieces.insert(piece);
    }
    return pieces;
}

}  // namespace

// Pieces read in any order count once each; a failed piece ends what counts,
// even of the pieces after it read before it.
TEST(PieceFacts, CountsEachPieceOnceUpToTheFirstThatFailed) {
    const struct {
        const char* what;
        std::vector<std::int32_t> order;
        std::int32_t failed;  // -1: none
        std::int32_t counted;
    } cases[] = {
        {"in order", {0, 1, 2, 3, 4, 5}, -1, 6},
        {"backwards", {5, 4, 3, 2, 1, 0}, -1, 6},
        {"the later read first, then a failure", {4, 5, 3, 0, 1, 2}, 3, 3},
        {"the first failed", {1, 2, 0, 3, 4, 5}, 0, 0},
        {"the last failed", {0, 1, 2, 3, 4, 5}, 5, 5},
    };
    for (const auto& c : cases) {
        PieceFacts facts(c.order.size());
        for (const std::int32_t piece : c.order) {
            // The failed piece hands over answers too, and they must not count: with piece 3
            // failed, only 0, 1 and 2 remain.
            facts.read(static_cast<std::size_t>(piece), piece_of_answers(piece), piece == c.failed);
        }
        FactBook book = facts.take();
        EXPECT_EQ(pieces_counted(book, "ann"), up_to(c.counted)) << c.what;
        EXPECT_EQ(pieces_counted(book, "ben"), up_to(c.counted, 3)) << c.what;
        EXPECT_EQ(book["ann"].name, c.counted > 0 ? "Ann" : "") << c.what;
    }
}

TEST(PieceFacts, AddsUpPiecesReadOnSeveralThreadsAtOnce) {
    constexpr std::int32_t PIECES = 400;
    std::vector<std::int32_t> order(PIECES);
    for (std::int32_t piece = 0; piece < PIECES; ++piece) {
        order[static_cast<std::size_t>(piece)] = piece;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    PieceFacts facts(PIECES);
    std::vector<std::thread> threads;
    for (std::size_t thread = 0; thread < 4; ++thread) {
        // The thread number is captured by value, since the loop changes it while threads run.
        threads.emplace_back([&, thread] {
            // Thread 1 takes places 1, 5, 9 and so on, so no two threads read the same piece.
            for (std::size_t i = thread; i < order.size(); i += 4) {
                facts.read(static_cast<std::size_t>(order[i]), piece_of_answers(order[i]), false);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    FactBook book = facts.take();
    EXPECT_EQ(pieces_counted(book, "ann"), up_to(PIECES));
    EXPECT_EQ(pieces_counted(book, "ben"), up_to(PIECES, 3));
    EXPECT_EQ(book["ann"].answers, PIECES);
}
