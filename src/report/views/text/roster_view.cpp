#include "report/views/text/roster_view.h"

#include "records/printable_text.h"

namespace {

bool fits_a_roster(const std::string& spelling) {
    return !spelling.empty() && spelling.find_first_of("#=,\n\r") == std::string::npos;
}

}  // namespace

// A roster made from the names found, for the teacher to edit and hand to
// --roster and to the drill: one student a line, the spelling most used,
// then " = " and the others that fold together with it. A spelling the
// roster's format cannot hold (with "#", "=" or ",") is left out, and told
// on `errors`.
void write_roster_view(const StudentBook& students, BufferedOutput& output, std::FILE* errors) {
    output << "# The class list, from the names recorded: one student a line, then = and the other spellings\n"
              "# of the name. Edit it, then give it to quorvil-report --roster and to the drill's roster.\n";
    for (const StudentSummary* student : by_name(students)) {
        std::vector<std::string> spellings = student->spellings.by_use();
        // Without recorded spellings the name itself stands in, and is checked the same way.
        if (spellings.empty()) {
            spellings.push_back(student->name);
        }
        std::string line;
        for (const std::string& spelling : spellings) {
            if (!fits_a_roster(spelling)) {
                std::fprintf(errors,
                             "quorvil-report: left out of the roster, which cannot hold # = or , in a name: %s\n",
                             printable_text(spelling).c_str());
                continue;
            }
            // Kept spellings A, B and C give "A = B, C". Looking for " = " tells whether the
            // second has been joined, because no kept spelling holds an "=".
            line += line.empty() ? spelling : (line.find(" = ") == std::string::npos ? " = " : ", ") + spelling;
        }
        if (!line.empty()) {
            output << line << "\n";
        }
    }
}
