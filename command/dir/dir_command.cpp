// DIR: default switches from DIRCMD, then the command line's; each argument
// gets the volume header, its listing, the totals and the free space.
#include "arguments.h"
#include "dir_commands.h"
#include "dir_state.h"
#include "environment.h"
#include "file_services.h"
#include "full_paths.h"
#include "message_errors.h"
#include "messages.h"
#include "path_names.h"
#include "path_reports.h"
#include "shell.h"

namespace {

// Runs one DIR command. builtin_dir() resets the listing state, collects switches and names from
// DIRCMD and the command line, and hands the names to dir_one_argument() until one gives a result
// other than status_done. That function expands the name to a full path, splits it into directory
// and pattern, and leaves the listing to dir_list_directory().
constexpr size_t path_buffer = 270;

int dir_one_argument(const std::string &arg, uint32_t &dir_count)
{
    std::string path = full_path_or_report(arg);
    if (path.empty()) return status_no_memory;
    if (path.size() >= path_buffer) {
        report_name_too_long(path.c_str());
        return status_usage;
    }
    // The full path begins with the drive letter, so C: is passed as drive 2.
    if (dir_volume_header(path[0] - 'A')) return status_usage;
    const char *name = file_name_part(path.c_str());
    std::string dir, pattern;
    if (!*name || (path_attributes(path) & path_is_dir)) {
        dir = path.back() == '\\' ? path : path + "\\";
        pattern = "*.*";
    } else {
        dir.assign(path.c_str(), name);
        pattern = name;
    }
    dir_counts counts;
    int result = dir_list_directory(dir, pattern, counts);
    if (dir_opts.subdirs) {
        if (counts.files) {
            result = dir_grand_totals(counts.files, counts.bytes);
        } else {
            report_file_not_found();
            result = status_failed;
        }
    }
    // The count runs on over all arguments, so the free-space line of a second name is given the
    // directories of both.
    dir_count += counts.dirs;
    if (result == status_done) dir_free_space(path, dir_count);
    return result;
}

} // namespace

int builtin_dir(const char *arguments)
{
    dir_opts = dir_options{};
    dir_totals_shown = false;
    dir_sort_failed = false;
    std::string dircmd;
    std::vector<std::string> words;
    if (env_get("DIRCMD", dircmd) && split_arguments(dircmd.c_str(), dir_switch, nullptr, words) != switch_done)
        return status_usage;
    dir_page_lines = 0;
    if (split_arguments(arguments, dir_switch, nullptr, words) != switch_done) return status_usage;
    if (words.empty()) words.push_back(".");
    // Every path from here must reach append_restore(), which is why a failing argument breaks out
    // of the loop instead of returning.
    uint16_t append_state = append_suspend();
    uint32_t dir_count = 0;
    int result = status_done;
    for (const std::string &arg : words)
        if ((result = dir_one_argument(arg, dir_count)) != status_done) break;
    append_restore(append_state);
    return result;
}
