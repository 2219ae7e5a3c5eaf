#include "drill/class_list.h"

#include "drill/test_summary.h"
#include "records/name_folding.h"
#include "records/text_file.h"

namespace {

// A name the drill could not record whole.
std::string too_long_name(const Roster& roster) {
    for (const RosterStudent& student : roster.students) {
        // A listed name is later copied, with its terminating zero, into NAME_CAPACITY bytes, and
        // that copy relies on this test.
        if (student.name.size() >= static_cast<std::size_t>(NAME_CAPACITY)) {
            return std::to_string(student.line) + ": a name longer than " + std::to_string(NAME_CAPACITY - 1) +
                   " bytes";
        }
    }
    return {};
}

}  // namespace

// The class list in a roster file; none, with the trouble told as "PATH:
// WHAT" or "PATH:LINE: WHAT", where it cannot be read or holds a fault.
std::optional<ClassList> read_class_list(DiskInterface& disk, const char* path, std::string& trouble) {
    const TextFile file = read_text_file(disk, path, "a roster");
    if (!file.trouble.empty()) {
        trouble = std::string(path) + ": " + file.trouble;
        return std::nullopt;
    }
    RosterReading reading = read_roster(file.text);
    if (!reading.roster) {
        trouble = std::string(path) + ":" + reading.fault;
        return std::nullopt;
    }
    if (reading.roster->students.empty()) {
        // No name would ever be taken.
        trouble = std::string(path) + ": names no student";
        return std::nullopt;
    }
    ClassList list{std::move(*reading.roster), {}};
    list.keys = roster_keys(list.roster, fold_name);
    if (list.keys.fault.empty()) {
        list.keys.fault = too_long_name(list.roster);
    }
    if (!list.keys.fault.empty()) {
        trouble = std::string(path) + ":" + list.keys.fault;
        return std::nullopt;
    }
    return list;
}

const RosterStudent* listed_student(const ClassList& list, std::string_view typed) {
    std::string key;
    fold_name(typed, key);
    const auto found = list.keys.place_of.find(key);
    // place_of gives an index into the students; the pointer returned is good only while the list
    // lives unchanged.
    return found == list.keys.place_of.end() ? nullptr : &list.roster.students[found->second];
}
