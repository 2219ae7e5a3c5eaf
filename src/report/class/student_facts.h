#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/class/fact_table.h"
#include "report/class/spellings.h"

// A student's answers, fact by fact, merged from pieces of the files in any order.
struct StudentFacts {
    std::string name;  // the one shown
    Spellings spellings;
    std::int64_t answers = 0;
    FactTable facts;
    // The starts of the tests answered, sorted and each once when finished.
    std::vector<std::int64_t> tests_answered;

    // Of each test with problems drawn for review, by its start: how many, and how many right.
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> review_by_test;

    // `start_seconds` is the start of the answer's test.
    void add(const AnswerRecord& answer, std::string_view spelling, std::int64_t start_seconds);
    void merge(StudentFacts&& other);
    void finish();
};

// Students by the key their names are told apart by.
using FactBook = std::unordered_map<std::string, StudentFacts>;

void merge_fact_books(FactBook& into, FactBook&& from);

// Finishes each student once every answer is added.
void finish_fact_book(FactBook& book);
