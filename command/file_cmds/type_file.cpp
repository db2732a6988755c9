// TYPE: copies text files to standard output, each up to its first Ctrl-Z.
#include "arguments.h"
#include "file_commands.h"
#include "file_services.h"
#include "input_loop.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"

namespace {

constexpr size_t line_length = 255;

// Copies the stream line by line, counting bytes, so a NUL byte inside a
// line is copied like any other: status_done or status_interrupted.
int copy_lines(crt::FILE *in)
{
    char line[line_length];
    for (;;) {
        if (check_ctrl_break(break_check_command)) return status_interrupted;
        size_t n = 0;
        int c = 0;
        while (n < line_length && (c = crt::fgetc(in)) != EOF) {
            line[n++] = char(c);
            if (c == '\n') break;
        }
        if (n) crt::fwrite(line, 1, n, crt::c_stdout);
        if (c == EOF) return status_done;
    }
}

} // namespace

int builtin_type(const char *arguments)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    if (words.empty()) {
        report_missing_parameter();
        return status_usage;
    }
    for (const std::string &name : words) {
        crt::FILE *in = fopen_checked(name, "rt");
        if (!in) {
            report_file_not_found_name(name.c_str());
            return status_failed;
        }
        int r = copy_lines(in);
        crt::fclose(in);
        if (r == status_done && check_ctrl_break(break_check_command)) r = status_interrupted;
        if (r != status_done) return r;
    }
    return status_done;
}
