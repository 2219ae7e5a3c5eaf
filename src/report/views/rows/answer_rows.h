#pragma once

#include <string>
#include <vector>

#include "records/answers_reader.h"
#include "report/class/diagnosis.h"
#include "report/views/buffered_output.h"
#include "report/views/rows/test_rows.h"

// Rows of CSV and JSON lines for every answer, and for each student's facts.

constexpr const char* ANSWERS_CSV_HEADER = "student,start,number,question,answer,given,right,seconds,source";
constexpr const char* FACTS_CSV_HEADER = "student,fact,asked,wrong,sign_slips,median_seconds\r\n";

// The question as the answers file has it: 11 * -4.
void append_question(const AnswerRecord& answer, std::string& rows);

// `source` is the file the answer was read from, as named.
using AnswerRowWriter = void (*)(const AnswerRecord& answer, const RowName& name, const std::string& source,
                                 std::string& rows);

void append_csv_answer_row(const AnswerRecord& answer, const RowName& name, const std::string& source,
                           std::string& rows);
void append_jsonl_answer_row(const AnswerRecord& answer, const RowName& name, const std::string& source,
                             std::string& rows);

// A row per student and fact, the CSV without its header.
void write_csv_fact_rows(const StudentDiagnoses& students, BufferedOutput& output);
void write_jsonl_fact_rows(const StudentDiagnoses& students, BufferedOutput& output);
