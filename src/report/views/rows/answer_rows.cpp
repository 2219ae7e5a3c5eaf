/*
 * Turns answers and per-student facts into rows of CSV or JSON lines. The answer writers append
 * one row to the caller's text and leave its end, with any recorded spelling, to the helpers
 * shared with the tests' rows. The fact writers walk the students themselves, diagnose one at a
 * time and send each row to the output as it is done.
 */
#include "report/views/rows/answer_rows.h"

#include "report/views/rows/row_text.h"
#include "report/views/text/display_text.h"
#include "report/views/text/number_text.h"

void append_question(const AnswerRecord& answer, std::string& rows) {
    append_number(answer.left, rows);
    rows += ' ';
    rows += answer.operation;
    rows += ' ';
    append_number(answer.right, rows);
}

// Names go in as the tests rows have them.
void append_csv_answer_row(const AnswerRecord& answer, const RowName& name, const std::string& source,
                           std::string& rows) {
    // Scratch space for printable_view, used again for the source only once the student's name has
    // been appended.
    std::string room;
    append_csv_text(printable_view(name.student, room), rows);
    rows += ',';
    if (answer.start_time) {
        append_iso_time(*answer.start_time, 'T', rows);
    }
    rows += ',';
    append_number(answer.number, rows);
    rows += ',';
    // A question begins with a minus, which a spreadsheet would run.
    std::string question;
    // Built apart from the row because append_csv_text judges a field by its first character: -11
    // * 4 gets a quote before it, 11 * -4 does not.
    append_question(answer, question);
    append_csv_text(question, rows);
    rows += ',';
    append_number(answer.answer, rows);
    rows += ',';
    // An answer not given leaves its field empty, as in 44,,false, so the later columns keep their
    // places.
    if (answer.given) {
        append_number(*answer.given, rows);
    }
    rows += answer.was_right ? ",true," : ",false,";
    append_seconds_in_tenths(answer.tenths, rows);
    rows += ',';
    append_csv_text(printable_view(source, room), rows);
    // Has to come last, as it also ends the line.
    append_csv_recorded(name, answer.student_name, rows);
}

void append_jsonl_answer_row(const AnswerRecord& answer, const RowName& name, const std::string& source,
                             std::string& rows) {
    rows += "{\"student\":";
    append_json_text(name.student, rows);
    rows += ",\"start\":";
    append_json_time(answer.start_time, rows);
    rows += ",\"number\":";
    append_number(answer.number, rows);
    rows += ",\"question\":\"";
    // Goes between the quotes unescaped, so the operation must be text that JSON takes as it is.
    append_question(answer, rows);
    rows += "\",\"answer\":";
    append_number(answer.answer, rows);
    rows += ",\"given\":";
    if (answer.given) {
        append_number(*answer.given, rows);
    } else {
        rows += "null";
    }
    rows += answer.was_right ? ",\"right\":true" : ",\"right\":false";
    rows += ",\"seconds\":";
    append_seconds_in_tenths(answer.tenths, rows);
    rows += ",\"source\":";
    append_json_text(source, rows);
    // Closes the object opened at the top, after adding the recorded spelling where that is asked
    // for.
    append_jsonl_recorded(name, answer.student_name, rows);
}

// A row per student and fact, students by name, facts multiplication
// first; the CSV without its header.
void write_csv_fact_rows(const StudentDiagnoses& students, BufferedOutput& output) {
    std::string rows;
    for (std::size_t i = 0; i < students.size(); ++i) {
        const Diagnosis student = students.diagnose(i);
        // Made printable once for all the student's rows; a student without facts gets no row.
        const std::string name = printable_text(student.name);
        for (const FactRow& row : student.facts) {
            append_csv_text(name, rows);
            // Appended without CSV quoting, which relies on a fact's text holding no comma or
            // quote.
            rows += ',' + fact_text(row.fact);
            for (const std::int64_t count : {row.counts.asked, row.counts.wrong, row.counts.sign_slips}) {
                rows += ',';
                append_number(count, rows);
            }
            rows += ',' + seconds_in_hundredths(row.counts.median_hundredths) + "\r\n";
            output << rows;
            // Emptied after each write, or the next write would repeat this row.
            rows.clear();
        }
    }
}

void write_jsonl_fact_rows(const StudentDiagnoses& students, BufferedOutput& output) {
    std::string rows;
    for (std::size_t i = 0; i < students.size(); ++i) {
        const Diagnosis student = students.diagnose(i);
        std::string name;
        // Already a whole JSON string with its own quotes, so the rows below add none around it.
        // It is made from the name as it stands, since append_json_text does its own escaping.
        append_json_text(student.name, name);
        for (const FactRow& row : student.facts) {
            rows += "{\"student\":" + name + ",\"fact\":\"" + fact_text(row.fact) + "\"";
            const std::pair<const char*, std::int64_t> counts[] = {{",\"asked\":", row.counts.asked},
                                                                   {",\"wrong\":", row.counts.wrong},
                                                                   {",\"sign_slips\":", row.counts.sign_slips}};
            for (const auto& [key, count] : counts) {
                rows += key;
                append_number(count, rows);
            }
            rows += ",\"median_seconds\":" + seconds_in_hundredths(row.counts.median_hundredths) + "}\n";
            output << rows;
            rows.clear();
        }
    }
}
