// CD (CHDIR) and CDD: show or change a drive's current directory; CDD also
// makes the drive current. Both remember the directory they leave.
#include "arguments.h"
#include "context_store.h"
#include "file_commands.h"
#include "file_services.h"
#include "full_paths.h"
#include "message_errors.h"
#include "messages.h"
#include "path_names.h"
#include "path_reports.h"
#include "shell.h"
#include "talmora/crt.h"

namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool starts_with_drive(const std::string &s) { return s.size() >= 2 && is_drive_letter(s[0]) && s[1] == ':'; }

// DOS 3B00h on the short form of the path.
constexpr uint16_t classic_change_dir = 0x3B00;

int chdir_short(const std::string &path) { return dir_function_lfn(short_name(path), classic_change_dir); }

// CDD's argument naming a plain file becomes the file's directory; 1 when
// it is a bare name in the current directory (nothing to change).
int cut_to_directory(std::string &arg)
{
    if (!(path_attributes(arg) & path_is_file)) return 0;
    size_t slash = arg.rfind('\\');
    if (slash != std::string::npos) {
        arg.resize(slash + 1);
        return 0;
    }
    if (starts_with_drive(arg)) {
        arg.resize(2);
        return 0;
    }
    return 1;
}

int change_dir_command(const char *arguments, bool change_drive_too, const char *command)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    if (words.empty()) {
        std::string dir = drive_dir_or_report(0);
        if (!dir.empty()) crt::printf("%s\n", dir.c_str());
        return status_done;
    }
    if (words.size() > 1) {
        report_syntax_error();
        return status_usage;
    }
    std::string arg = words[0];
    if (change_drive_too && cut_to_directory(arg)) return status_done;
    trim_trailing_backslashes(arg);
    if (arg == "-" && !last_dir_get(arg)) return status_done;
    last_dir_save();
    if (starts_with_drive(arg)) {
        if (change_drive_too) {
            if (change_drive(arg[0])) return status_usage;
            if (arg.size() == 2) return status_done;
        } else if (arg.size() == 2) {
            std::string dir = drive_dir_or_report(arg[0]);
            if (!dir.empty()) crt::printf("%s\n", dir.c_str());
            return status_done;
        }
    }
    if (chdir_short(arg)) {
        report_command_failed_for(command, arg.c_str());
        return status_usage;
    }
    return status_done;
}

} // namespace

std::string short_parent_name(const std::string &path)
{
    const char *name = file_name_part(path.c_str());
    std::string dir(path.c_str(), name);
    if (dir.empty() || dir.back() == ':') return path;
    std::string head = dir.substr(0, dir.size() - 1); // without its separator
    if (head.empty() || head.back() == ':') return path;
    return short_name(head) + "\\" + name;
}

void trim_trailing_backslashes(std::string &path)
{
    while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
}

int builtin_cd(const char *arguments) { return change_dir_command(arguments, false, "CHDIR"); }

int builtin_cdd(const char *arguments) { return change_dir_command(arguments, true, "CDD"); }
