// REN (RENAME): renames the files that match the first argument after the
// pattern of the second, in their own directory; an existing name is never
// replaced.
#include "arguments.h"
#include "file_commands.h"
#include "file_services.h"
#include "find_record.h"
#include "message_errors.h"
#include "messages.h"
#include "path_names.h"
#include "shell.h"

namespace {

// builtin_ren insists on exactly two words and suspends append around rename_matches, which walks
// the source's matches and builds each new name from the target pattern. The first rename that
// fails ends the run.
bool names_a_place(const std::string &name) { return name.find_first_of("\\/:") != std::string::npos; }

int rename_matches(const std::string &source, const std::string &target)
{
    find_record found{};
    if (find_first(source, found,
                   dos::attr_readonly | dos::attr_hidden | dos::attr_system | dos::attr_directory | dos::attr_archive)
        != 0) {
        report_file_not_found_name(source.c_str());
        return status_done;
    }
    int result = status_done;
    // The search is already open here, so a refused target sets the result and falls through to
    // find_close instead of returning.
    if (names_a_place(target)) {
        report_syntax_error_in(target.c_str());
        result = status_usage;
    } else {
        fixed_parts from;
        path_split_fixed(source, from);
        // Matches are joined to the source's place: for "C:\A\*.txt" and target "*.bak" the
        // pattern is "C:\A\*.bak".
        std::string place = from.drive + from.dir;
        std::string pattern = place + target;
        do {
            std::string old_name = place + found.name;
            std::string new_name = wildcard_target(pattern, found.name);
            if (rename_lfn(old_name, new_name) != 0) {
                report_errno("rename");
                result = status_failed;
                // Files renamed before the failure keep their new names.
                break;
            }
        } while (find_next(found) == 0);
    }
    find_close(found);
    return result;
}

} // namespace

int builtin_ren(const char *arguments)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    if (words.size() < 2) {
        report_missing_parameter();
        return status_usage;
    }
    if (words.size() > 2) {
        report_too_many_parameters_at(words[2].c_str());
        return status_usage;
    }
    // No return may come between this and append_restore, or the suspended state would outlast the
    // command.
    uint16_t append_state = append_suspend();
    int result = rename_matches(words[0], words[1]);
    append_restore(append_state);
    return result;
}
