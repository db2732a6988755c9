// MD (MKDIR) and RD (RMDIR).
#include "arguments.h"
#include "file_commands.h"
#include "file_services.h"
#include "full_paths.h"
#include "message_errors.h"
#include "shell.h"

namespace {

// MD and RD share one routine and differ in the DOS function number and the command name shown on
// failure.
constexpr uint16_t lfn_make_dir = 0x7139, classic_make_dir = 0x3900, classic_remove_dir = 0x3A00;

int mkdir_rmdir_command(const char *arguments, uint16_t function, const char *command)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    if (words.size() != 1) {
        report_syntax_error();
        return status_usage;
    }
    std::string arg = words[0];
    // "C:\NEW\" becomes "C:\NEW", so the last part is the directory's own name.
    trim_trailing_backslashes(arg);
    // RD's directory should exist and is shortened whole; MD's last part is kept as typed.
    std::string target = function == classic_remove_dir ? short_name(arg) : short_parent_name(arg);
    if (dir_function_lfn(target, function)) {
        report_command_failed_for(command, arg.c_str());
        return status_usage;
    }
    return status_done;
}

} // namespace

int builtin_md(const char *arguments)
{
    return mkdir_rmdir_command(arguments, lfn_enabled ? lfn_make_dir : classic_make_dir, "MKDIR");
}

// The classic function is enough here, as the path is passed in short form.
int builtin_rd(const char *arguments) { return mkdir_rmdir_command(arguments, classic_remove_dir, "RMDIR"); }
