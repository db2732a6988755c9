// The volume header of DIR, and VOL.
#include <cstring>

#include "arguments.h"
#include "dir_commands.h"
#include "dir_state.h"
#include "message_errors.h"
#include "messages.h"
#include "path_reports.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

// The label as the search gives it ("MYVOLUME.NAM") without its dot: the
// three characters behind it move to the ninth place, blanks fill the gap.
std::string label_text(const char *name)
{
    std::string label = name;
    size_t dot = label.find('.');
    if (dot == std::string::npos || dot > 8) return label;
    std::string ext = label.substr(dot + 1, 3);
    label.resize(dot);
    label.resize(8, ' ');
    return label + ext;
}

} // namespace

int dir_volume_header(int drive)
{
    if (dir_opts.bare) return 0;
    uint8_t old_drive = dos::get_drive();
    char letter = char('A' + drive);
    if (change_drive(letter)) {
        dos::set_drive(old_drive);
        return 1;
    }
    dos::media_info media;
    bool have_serial = dos::get_media_info(uint8_t(drive + 1), media) == 0;
    show_message(122, letter);
    dos::dta_record found;
    if (dir_find_first("\\*.*", dos::attr_volume, found) == 0)
        show_message(123, label_text(found.name));
    else
        show_message(124);
    dir_count_line();
    dos::set_drive(old_drive);
    if (have_serial) {
        show_message(125, unsigned(media.serial >> 16), unsigned(media.serial & 0xFFFF));
        dir_count_line();
    }
    if (dir_opts.subdirs) {
        crt::fputc('\n', crt::c_stdout);
        dir_count_line();
    }
    return 0;
}

int builtin_vol(const char *arguments)
{
    dir_opts = dir_options{};
    dir_page_lines = 0;
    std::string arg = arguments;
    trim_trailing_delimiters(arg);
    int drive = dos::get_drive();
    if (!arg.empty()) {
        bool letter = (arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z');
        if (arg.size() != 2 || !letter || arg[1] != ':') {
            report_syntax_error_in(arg.c_str());
            return status_usage;
        }
        drive = (arg[0] & ~0x20) - 'A';
    }
    return dir_volume_header(drive) ? status_usage : status_done;
}
