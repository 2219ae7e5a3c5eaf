// The roster a file's text gives: one student per line, the name, then
// optionally " = " and other spellings separated by commas; "#" begins a
// comment. A fault is told as "LINE: WHAT".

#include "records/roster.h"

#include "records/name_folding.h"
#include "records/text_encoding.h"

namespace {

// A "#" ends the line wherever it stands, so no name or spelling can hold one. The result is a
// view into the caller's text.
std::string_view without_comment(std::string_view line) {
    const std::size_t comment = line.find('#');
    return comment == std::string_view::npos ? line : line.substr(0, comment);
}

// The spellings separated by commas, each trimmed; false where one is empty.
bool split_spellings(std::string_view list, std::vector<std::string>& spellings) {
    // "Ann, Annie" gives two spellings; "Ann," fails, because the pass after the comma finds
    // nothing left. Spellings taken before a failure stay in the vector.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view spelling = trimmed_name(list.substr(0, comma));
        if (spelling.empty()) {
            return false;
        }
        spellings.emplace_back(spelling);
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

RosterReading read_roster(std::string_view text) {
    text = without_byte_order_mark(text);
    Roster roster;
    // Blank and comment lines are counted too, so a fault's number matches the line in the file.
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = without_comment(line);
        // The line still views the same bytes after this. A last line without a line feed takes
        // all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t equals = line.find('=');
        const std::string_view name = trimmed_name(line.substr(0, equals));
        // Both must be empty to skip: "= Annie" has no name but is not blank, so it goes on to the
        // fault below.
        if (name.empty() && trimmed_name(line).empty()) {
            continue;
        }
        const std::string where = std::to_string(number) + ": ";
        if (name.empty()) {
            return {std::nullopt, where + "no name before the ="};
        }
        RosterStudent student{std::string(name), {}, number};
        // Only the first "=" divides the line; a later one stays part of a spelling.
        if (equals != std::string_view::npos && !split_spellings(line.substr(equals + 1), student.other_spellings)) {
            return {std::nullopt, where + "an empty spelling after the ="};
        }
        roster.students.push_back(std::move(student));
    }
    return {std::move(roster), {}};
}

RosterKeys roster_keys(const Roster& roster, NameKeyFunction key_of) {
    RosterKeys keys;
    std::string key;
    for (std::size_t place = 0; place < roster.students.size(); ++place) {
        const RosterStudent& student = roster.students[place];
        key_of(student.name, key);
        // Copied before `take` overwrites the shared key.
        keys.student_keys.push_back(key);
        const auto take = [&](const std::string& spelling) {
            key_of(spelling, key);
            const auto [found, added] = keys.place_of.emplace(key, place);
            if (!added && found->second != place) {
                keys.fault = std::to_string(student.line) + ": " + spelling + " is already the student of line " +
                             std::to_string(roster.students[found->second].line);
            }
            return added || found->second == place;
        };
        if (!take(student.name)) {
            // The keys gathered so far go back with the fault, so they cover only part of the
            // roster.
            return keys;
        }
        for (const std::string& spelling : student.other_spellings) {
            if (!take(spelling)) {
                return keys;
            }
        }
    }
    return keys;
}
