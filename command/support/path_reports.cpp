// The path and drive routines that report their own failures.
#include "path_reports.h"

#include "drives.h"
#include "full_paths.h"
#include "message_errors.h"
#include "shell.h"

std::string full_path_or_report(const std::string &path, bool report)
{
    std::string full = canonical_path(path);
    if (full.empty() && report) report_file_error(path.c_str());
    return full;
}

std::string true_name_or_report(const std::string &path)
{
    std::string name = true_name(short_name(path));
    if (name.empty()) report_file_error(path.c_str());
    return name;
}

// The letter a drive argument names, for messages.
static char drive_letter_of(int drive) { return char('A' + drive_number(drive)); }

std::string drive_dir_or_report(int drive)
{
    std::string dir = drive_current_dir(drive);
    if (dir.empty()) {
        if (error_number == error_no_memory || error_number == error_out_of_range)
            report_out_of_memory();
        else
            report_drive_not_responding(drive_letter_of(drive));
    }
    return dir;
}

int change_drive(int drive)
{
    int wanted = drive_number(drive);
    if (wanted >= 0 && wanted < 26) {
        dos::set_drive(uint8_t(wanted));
        if (dos::get_drive() == wanted) return 0;
    }
    report_invalid_drive(drive_letter_of(drive));
    return 1;
}

int same_file(const std::string &a, const std::string &b)
{
    std::string ta = true_name_or_report(a);
    if (ta.empty()) return 255;
    std::string tb = true_name_or_report(b);
    if (tb.empty()) return 255;
    // Equal names, or two names of one host file (drive letters over the same directory).
    return ta == tb || dos::same_file(ta.c_str(), tb.c_str()) ? 1 : 0;
}
