#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/fact_tally.h"

// The answers of a piece of a file, kept compact until they are added up.
struct AnswerBatch {
    struct Entry {
        std::uint32_t student;  // an index into the students below
        Fact fact;
        bool was_right;
        bool sign_slip;
        std::int64_t tenths;
        AnswerOrder order;
    };
    // Each key with one of its spellings, as many as were read.
    struct Student {
        std::string key;
        std::string name;
    };

    void add(const std::string& key, const AnswerRecord& answer, const AnswerOrder& order);

    std::vector<Student> students;
    std::vector<Entry> entries;

private:
    std::unordered_map<std::string, std::uint32_t> index_by_name_;
};

// A student's answers, fact by fact.
struct StudentFacts {
    std::string name;  // as most recently recorded in an answer
    AnswerOrder name_order{};
    std::int64_t answers = 0;
    std::unordered_map<Fact, FactTally, FactHash> facts;
    // The starts of the tests answered, sorted once every answer is added.
    std::vector<std::int64_t> tests_answered;
};

// Students by the key their names are told apart by.
using FactBook = std::unordered_map<std::string, StudentFacts>;

void add_answers(FactBook& book, AnswerBatch&& batch);

// Sorts each student's tests answered, once every answer is added.
void finish_fact_book(FactBook& book);
