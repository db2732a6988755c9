// Start-up: the Ctrl-C counter, the shell's location and COMSPEC, the
// shell's switches and words, and the command string of /C and /K.
#include "shell_startup.h"

#include <cstring>

#include "country_case.h"
#include "arguments.h"
#include "builtin_texts.h"
#include "command_table.h"
#include "context_store.h"
#include "environment.h"
#include "full_paths.h"
#include "input_loop.h"
#include "line_input.h"
#include "loop_state.h"
#include "memory_blocks.h"
#include "message_errors.h"
#include "path_reports.h"
#include "program_exec.h"
#include "resident.h"
#include "resource_format.h"
#include "simple_commands.h"
#include "strings_resource.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

constexpr int command_follows = 6;
constexpr unsigned max_tail = 126;

struct startup_settings {
    int show_usage = 0;
    int command_result = 0; // 7 for /C: the shell ends after the command
    int skip_autoexec = 0;
    uint16_t environment_size = 0;
    int auto_fail = 0;
    uint16_t l_size = 0, u_size = 0;
    int l_given = 0, u_given = 0;
    std::string autoexec_file;
    int exit_report = 0;
    int keep_low = 0, keep_messages = 0, swap_by_default = 0;
    int trace = 0;
};

startup_settings settings;
bool in_startup = false;

bool same_nocase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (nls_upcase_char(x) != nls_upcase_char(y)) return false;
    }
    return !*a && !*b;
}

int accept_version_3(uint16_t, uint16_t version, uint32_t, uint16_t, void *) { return version == 3 ? 1 : 0; }

int set_location_reported(const char *name) { return set_comspec(true, name); }

// The version banner: VER without arguments.
void show_banner() { builtin_ver(""); }

// The switch loop over the command tail. Sets *command to the command
// string of /C or /K, if any.
void read_shell_line(const std::string &tail, std::string &command, bool &has_command)
{
    const char *p = tail.c_str();
    const char sw = switch_char();
    bool location_taken = false, device_taken = false;
    for (;;) {
        int r = scan_leading_switches(&p, shell_switch, nullptr);
        if (r == command_follows) {
            if (*p == sw) {
                command = p + 2;
                has_command = true;
            } else {
                report_quoted_command_switch();
            }
            return;
        }
        if (r != switch_done) {
            settings.show_usage = 1;
            return;
        }
        if (!*p) return;
        const char *end = skip_to_word_end(p);
        std::string word = unquote_copy(p, end);
        p = end;
        if (location_taken && device_taken) {
            report_too_many_parameters_at(word.c_str());
            settings.show_usage = 1;
            continue;
        }
        shell_file_check result = set_comspec(false, word.c_str());
        if (result == shell_file_is_device && !device_taken) {
            device_taken = true;
            builtin_ctty(word.c_str());
        } else if (!location_taken) {
            if (result != 0) result = set_comspec(true, word.c_str());
            if (result == shell_file_ok) location_taken = true;
        } else {
            device_taken = true;
            builtin_ctty(word.c_str());
        }
    }
}

// /E:n sizes the environment; without it (or with a size out of range) an
// environment with fewer than 256 free bytes gets 256 more.
void size_environment()
{
    uint16_t n = settings.environment_size;
    if (!env_current()) return;
    if (n > 16 && n < 32767)
        env_resize_to(0, n);
    else if (env_free_bytes(0) < 256)
        env_grow(0, 256);
}

// env_set's replaced or appended; no room or no environment is a failure,
// and growing gives a shell without an environment its first block.
bool comspec_stored(const std::string &location)
{
    int r = env_set(0, "COMSPEC", location.c_str());
    return r == 1 || r == 3;
}

void set_comspec_variable()
{
    std::string location = shell_location();
    if (comspec_stored(location)) return;
    if (env_grow(0, uint32_t(location.size() + 10)) == 0 && comspec_stored(location)) return;
    env_set(0, "COMSPEC", nullptr);
}

} // namespace

int shell_switch(const char *name, char letter, int mode, const char *value, void *)
{
    switch (letter) {
    case '?': settings.show_usage = 1; return switch_done;
    case '!': return switch_done;
    case 'C': settings.command_result = 7; return command_follows;
    case 'K': settings.command_result = 0; return command_follows;
    case 'D': return set_bool_option(name, mode, value, settings.skip_autoexec, true);
    case 'E': return set_number_option(name, mode, value, settings.environment_size);
    case 'F': return set_bool_option(name, mode, value, settings.auto_fail, true);
    case 'L': settings.l_given = 1; return set_number_option(name, mode, value, settings.l_size);
    case 'U': settings.u_given = 1; return set_number_option(name, mode, value, settings.u_size);
    case 'P':
        may_terminate = 0;
        if (value) return set_string_option(name, mode, value, settings.autoexec_file);
        return switch_done;
    case 'Y': return set_bool_option(name, mode, value, settings.trace, true);
    case 'Z': return set_bool_option(name, mode, value, settings.exit_report, true);
    case 0: break;
    default: report_invalid_switch(name); return switch_error;
    }
    if (same_nocase(name, "LOW")) return set_bool_option(name, mode, value, settings.keep_low, true);
    if (same_nocase(name, "MSG")) return set_bool_option(name, mode, value, settings.keep_messages, true);
    if (same_nocase(name, "SWAP")) return set_bool_option(name, mode, value, settings.swap_by_default, true);
    if (name[0] == 'C' || name[0] == 'c') return shell_switch("C", 'C', mode, value, nullptr);
    if (name[0] == 'K' || name[0] == 'k') return shell_switch("K", 'K', mode, value, nullptr);
    report_invalid_switch(name);
    return switch_error;
}

shell_file_check check_shell_file(const char *name)
{
    uint16_t handle = 0, info = 0;
    if (dos::open(name, 0, handle)) return shell_file_cannot_open;
    bool device = dos::ioctl_get_info(handle, info) == 0 && (info & dos::info_device);
    dos::close(handle);
    if (device) return shell_file_is_device;
    return resource_walk(name, resource_strings, accept_version_3, nullptr) == 1 ? shell_file_ok
                                                                                 : shell_file_no_strings;
}

shell_file_check set_comspec(bool report, const char *given)
{
    size_t len = given ? std::strlen(given) : 0;
    if (len == 0 || len >= 32767) {
        if (report) report_syntax_error();
        return shell_file_bad_name;
    }
    std::string name = given;
    bool absolute = name.size() >= 3 && name[1] == ':' && name[2] == '\\';
    if (!absolute) {
        name = full_path_or_report(name, report);
        if (name.empty()) return shell_file_bad_name;
        if (report) report_shell_path_assumed(name.c_str());
    }
    while (name.size() > 1 && name.back() == '\\') name.pop_back();
    if (path_attributes(name) & path_is_dir) name += "\\COMMAND.COM";
    shell_file_check result = check_shell_file(name.c_str());
    if (result) {
        if (report) {
            if (result == shell_file_is_device)
                report_shell_is_device(name.c_str());
            else if (result == shell_file_no_strings)
                report_not_a_shell_file(name.c_str());
            else
                report_cannot_open(name.c_str());
        }
        return result;
    }
    strings_swp_position = 0;
    size_t dot = name.find_last_of(".\\:");
    if (dot != std::string::npos && name[dot] == '.' && same_nocase(name.c_str() + dot, ".SWP")) {
        name.replace(dot + 1, 3, "COM");
        strings_swp_position = unsigned(dot + 1);
    }
    strings_location = name;
    return shell_file_ok;
}

std::string shell_location()
{
    std::string value;
    if (!in_startup && env_get("COMSPEC", value) && !value.empty()) return value;
    return strings_location;
}

void exit_handler()
{
    strings_release();
    resident_give_back();
    xms_swap_release();
}

void shell_terminate()
{
    exit_handler();
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    dos::terminate(0);
}

int initialize()
{
    in_startup = true;
    settings = startup_settings{};
    strings_hooks.location = shell_location;
    strings_hooks.set_location = set_location_reported;
    prompt_hooks.read_key = prompt_read_key;
    resident_take_over();
    dos::set_vector_native(0x23, count_ctrl_c);
    dos::set_vector_native(0x24, critical_error_dialog);

    // an environment pointer that leads to no memory block is none
    uint16_t env = env_current();
    if (env && !mcb_is_block(mcb::header_of(env))) psp::set_env(machine::psp(), 0);

    trace_mode = 0;
    strings_location.clear();
    set_comspec(false, machine::program_name().c_str());
    // the strings behind the environment are not the shell's to pass on
    if (env_current()) env_clear_tail(env_current());

    std::string tail = machine::command_tail();
    if (psp::tail_length(machine::psp()) > max_tail) {
        report_corrupt_command_line();
        tail.clear();
    }
    may_terminate = 1;
    std::string command;
    bool has_command = false;
    read_shell_line(tail, command, has_command);
    trace_mode = uint16_t(settings.trace);
    if (settings.auto_fail) dos::set_vector_native(0x24, auto_fail_critical);

    if (strings_location.empty()) {
        strings_load();
        if (strings_location.empty() || !strings_segment) {
            crt::fputs(format_message(builtin_message_178, nullptr, 0).c_str(), crt::c_stdout);
            crt::fputs(builtin_terminating, crt::c_stdout);
            in_startup = false;
            return 1;
        }
    }
    keep_data_low = uint8_t(settings.keep_low);
    keep_messages = uint8_t(settings.keep_messages);
    exit_report = uint8_t(settings.exit_report);
    swap_default = uint16_t(settings.swap_by_default);
    block_alloc_flags = env_may_move | env_upper_first | env_last_fit;
    if (settings.keep_low) block_alloc_flags &= uint16_t(~env_upper_first);
    size_environment();
    set_comspec_variable();
    context_init();
    xms_swap_init();
    in_startup = false;

    if (settings.l_given) report_l_not_implemented();
    if (settings.u_given) report_u_not_implemented();
    bool banner = !trace_mode;
    if (settings.show_usage) {
        show_message(199);
        if (may_terminate) return 7;
    }
    if (!may_terminate) {
        settings.command_result = 0;
        std::string autoexec = settings.autoexec_file.empty() ? "\\autoexec.bat" : settings.autoexec_file;
        show_banner();
        banner = false;
        if (settings.skip_autoexec) {
            show_message(170, autoexec);
        } else if (path_attributes(autoexec) & path_is_file) {
            process_input(true, autoexec.c_str());
        } else {
            if (!settings.autoexec_file.empty()) report_file_not_found_name(autoexec.c_str());
            process_input(true, "DATE");
            process_input(true, "TIME");
        }
    }
    if (has_command) {
        process_input(true, command.c_str());
        return settings.command_result;
    }
    if (banner) show_banner();
    return 0;
}
