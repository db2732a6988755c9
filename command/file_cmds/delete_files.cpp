// DEL (ERASE): deletes the files that match each argument, asking first for
// "*.*"-like patterns, or per file with /P; /V lists each deleted file.
#include <cstring>

#include "arguments.h"
#include "file_commands.h"
#include "find_record.h"
#include "full_paths.h"
#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"
#include "messages.h"
#include "path_names.h"
#include "path_reports.h"
#include "shell.h"

namespace {

// builtin_del reads the switches and words, then gives the arguments to delete_matches one by one
// with a shared del_run. The options and the count therefore carry over: "all" answered for one
// argument also stops the per-file questions for those after it. A result other than status_done
// ends the command at once, without the count message.
constexpr size_t too_long_path = 260;

struct del_options {
    int ask = 0;  // /P
    int list = 0; // /V
};

// The context is the del_options that builtin_del hands to split_arguments.
int del_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    del_options &o = *static_cast<del_options *>(context);
    switch (letter) {
    case 'P': return set_bool_option(name, mode, value, o.ask, true);
    case 'V': return set_bool_option(name, mode, value, o.list, true);
    default: report_invalid_switch(name); return switch_error;
    }
}

// "*", "*.", "*.*", "*.?*"...: a name part starting with '*' whose
// extension is missing or starts with '*'.
bool deletes_everything(const std::string &name)
{
    if (name.empty() || name[0] != '*') return false;
    size_t dot = name.rfind('.');
    return dot == std::string::npos || (dot + 1 < name.size() && name[dot + 1] == '*');
}

struct del_run {
    del_options options;
    unsigned long count = 0;
};

// Deletes what one argument matches: status_done to go on with the next.
int delete_matches(del_run &run, const std::string &arg)
{
    std::string path =
        full_path_or_report(std::strpbrk(file_name_part(arg.c_str()), "*?") ? short_parent_name(arg) : short_name(arg));
    if (path.empty()) return status_failed;
    if (path.size() >= too_long_path) {
        report_name_too_long(path.c_str());
        return status_failed;
    }
    // A directory stands for its contents: "C:\TMP" becomes "C:\TMP\", then "C:\TMP\*.*", which
    // also brings up the question below.
    if (path.back() != '\\' && (path_attributes(path) & path_is_dir)) path += '\\';
    if (path.back() == '\\') path += "*.*";
    const char *name = file_name_part(path.c_str());
    std::string dir(path.c_str(), name);
    // With /P this question is skipped, as the loop asks for each file. An answer other than yes
    // ends the whole command, not just this argument.
    if (!run.options.ask && deletes_everything(name) && ask_user(114, name) != answer_yes) return status_failed;

    find_record found{};
    // The mask does not ask for hidden, system or directory entries.
    if (find_first(path, found, dos::attr_archive) != 0) {
        report_file_not_found_name(path.c_str());
        // No match is reported but counts as done, so the remaining arguments still run.
        return status_done;
    }
    int result = status_done;
    do {
        std::string file = dir + found.name;
        if (run.options.ask) {
            int answer = ask_user(119, file);
            if (answer == answer_quit) {
                result = status_interrupted;
                break;
            }
            // The current file is deleted too; clearing the option spares the later ones the
            // question.
            if (answer == answer_all) run.options.ask = 0;
            // The jump goes to the loop's condition, so the search still moves on to the next
            // file.
            if (answer != answer_yes && answer != answer_all) continue;
        } else {
            if (check_ctrl_break(break_check_command)) {
                result = status_interrupted;
                break;
            }
            if (run.options.list) show_message(239, file);
        }
        // A failed delete is reported and left out of the count, and the loop carries on.
        if (dos::err e = dos::delete_file(short_name(file).c_str())) {
            set_dos_error(e);
            report_errno(file.c_str());
        } else {
            run.count++;
        }
    } while (find_next(found) == 0);
    // The breaks above lead here as well, so a search that was opened is closed on each way out.
    find_close(found);
    return result;
}

} // namespace

int builtin_del(const char *arguments)
{
    del_run run;
    std::vector<std::string> words;
    if (split_arguments(arguments, del_switch, &run.options, words) != switch_done) return status_usage;
    if (words.empty()) {
        report_missing_parameter();
        return status_usage;
    }
    for (const std::string &arg : words) {
        int r = delete_matches(run, arg);
        if (r != status_done) return r;
    }
    if (echo_on) show_count_message(run.count, 149);
    return status_done;
}
