#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/answers_parser.h"
#include "records/records_parser.h"
#include "report/reading/input_bytes.h"
#include "report/reading/input_files.h"

// What reading a file of tests or answers takes, however the files are read.

// The parser of a file of the kind, records or answers; given `starts_only`, one that reads only starts.
std::unique_ptr<TextParser> parser_for(FileKind kind, RecordsSink& records, AnswersSink& answers,
                                       std::int64_t first_offset, StartsSink* starts_only = nullptr);

// Why a file whose first bytes these are is not read, as UTF-16 is not; null for one that is read.
const char* refused_text(std::string_view first_bytes);

// What a warning says was skipped: "incomplete block at line 7: malformed score".
std::string skipped_text(const char* what, std::int64_t wrong_line, const char* detail);

// Where pieces of about `piece_size` bytes begin in a file, or in its part from `from` to `size`: the first at `from`.
std::vector<std::int64_t> piece_starts(InputBytes& file, FileKind kind, std::int64_t size, std::int64_t piece_size,
                                       std::int64_t from = 0);
