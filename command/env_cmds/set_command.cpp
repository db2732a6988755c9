// SET: lists, shows or sets variables; the value may come from the typed
// text, from a line read at a prompt (/P) or from a command's first line of
// output (/E).
#include <string>

#include "arguments.h"
#include "country_case.h"
#include "env_commands.h"
#include "environment.h"
#include "file_services.h"
#include "input_loop.h"
#include "line_execution.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "temp_files.h"

namespace {

constexpr size_t max_prompted_value = 255;
constexpr int max_command_value = 254;

struct set_switches {
    int keep_case = 0, from_command = 0, prompt = 0, upper = 0, info = 0;
};

int set_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    set_switches &s = *static_cast<set_switches *>(context);
    switch (letter) {
    case 'C': return set_bool_option(name, mode, value, s.keep_case, true);
    case 'E': return set_bool_option(name, mode, value, s.from_command, true);
    case 'P': return set_bool_option(name, mode, value, s.prompt, true);
    case 'U': return set_bool_option(name, mode, value, s.upper, true);
    case 'I': return set_bool_option(name, mode, value, s.info, true);
    default: report_invalid_switch(name); return switch_error;
    }
}

bool stdin_is_console()
{
    uint16_t info = 0;
    return dos::ioctl_get_info(0, info) == 0 && (info & 0x81) == 0x81;
}

// A line from standard input: DOS buffered input at the console, else bytes
// up to the line's end, of which the first 255 are kept (the rest of a long
// line is read and dropped, so it never becomes the next command). False at
// the end of input with nothing read.
bool read_value_line(std::string &line)
{
    line.clear();
    if (stdin_is_console()) {
        uint8_t buf[2 + 256] = {};
        buf[0] = uint8_t(max_prompted_value);
        dos::buffered_input(buf);
        line.assign(reinterpret_cast<const char *>(buf + 2), buf[1]);
        return true;
    }
    bool any = false;
    for (;;) {
        uint8_t c = 0;
        uint16_t got = 0;
        if (dos::read(0, &c, 1, got) || got == 0 || c == 0x1A) return any;
        any = true;
        if (c == '\n') break;
        if (line.size() < max_prompted_value) line += char(c);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return true;
}

// The first line that command writes: true with it; false (nothing to set)
// when no temporary file can be made or read. The file is made new, read as
// text and deleted whatever happens.
bool command_output_line(const std::string &command, std::string &line)
{
    std::string temp = temp_file();
    if (temp.empty()) return false;
    struct remove_after {
        std::string &name;
        ~remove_after() { temp_file_delete(name); }
    } cleanup{temp};
    execute_line((command + ">" + temp).c_str(), true);
    crt::FILE *f = fopen_lfn(temp, "r");
    if (!f) {
        report_temp_file_not_opened();
        return false;
    }
    char buf[max_command_value + 2] = {};
    line = crt::fgets(buf, max_command_value + 1, f) ? buf : "";
    crt::fclose(f);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

} // namespace

int builtin_set(const char *arguments)
{
    const char *rest = arguments;
    set_switches sw;
    int r = scan_leading_switches(&rest, set_switch, &sw);
    if (r != switch_done && r != switch_not_mine) return status_usage;
    if (sw.info) {
        crt::printf("Size of environment segment: %u bytes; unused: %u\n", unsigned(env_block_size(0)),
                    unsigned(env_free_bytes(0)));
        return status_done;
    }
    std::string name = rest, value;
    switch (parse_assignment(name, value)) {
    case 0: return status_done;
    case 1:
        if (!env_get(name.c_str(), value)) {
            report_variable_not_found(name.c_str());
            return status_failed;
        }
        crt::printf("%s\n", value.c_str());
        return status_done;
    default: break;
    }
    if (sw.prompt) {
        crt::fputs(value.c_str(), crt::c_stdout);
        crt::fflush(crt::c_stdout);
        bool got = read_value_line(value);
        if (check_ctrl_break(break_check_command)) return status_interrupted;
        if (!got) value.clear();
    } else if (sw.from_command) {
        if (!command_output_line(value, value)) return status_failed;
    }
    if (is_blank_string(value.c_str()))
        return set_variable(sw.keep_case, name.c_str(), nullptr) ? status_failed : status_done;
    if (sw.upper) nls_upcase_string(value);
    return set_variable(sw.keep_case, name.c_str(), value.c_str()) ? status_failed : status_done;
}
