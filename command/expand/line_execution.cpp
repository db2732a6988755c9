// One line, stage by stage: each stage but the last writes a temporary file
// that the next one reads as standard input. Whatever a stage does, the
// shell's own handles are back and the temporary files gone afterwards.
#include "line_execution.h"

#include <string>
#include <vector>

#include "alias_expansion.h"
#include "file_services.h"
#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"
#include "messages.h"
#include "redirection.h"
#include "temp_files.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

int saved_stdin = -1;
int saved_stdout = -1;

namespace {

constexpr size_t line_capacity = 256;
constexpr uint16_t std_in = 0, std_out = 1;

void flush_output()
{
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
}

// Keeps a duplicate of a standard handle in saved: false when DOS has none to give.
bool save_handle(uint16_t handle, int &saved)
{
    uint16_t copy = 0;
    if (dos::dup(handle, copy)) return false;
    saved = copy;
    return true;
}

// Puts the opened handle onto target and closes it: false when DOS refused.
bool place_handle(int opened, uint16_t target)
{
    if (opened < 0) return false;
    if (opened == target) return true;
    bool ok = dos::force_dup(uint16_t(opened), target) == 0;
    dos::close(uint16_t(opened));
    return ok;
}

void restore_handle(int &saved, uint16_t target)
{
    if (saved < 0) return;
    dos::force_dup(uint16_t(saved), target);
    dos::close(uint16_t(saved));
    saved = -1;
}

// The state of one redirected line, undone on every way out: the handles
// saved by this line (those of an enclosing line kept for it), the
// temporary files.
struct line_redirection {
    int outer_stdin = saved_stdin, outer_stdout = saved_stdout;
    std::vector<std::string> temps;

    line_redirection() { saved_stdin = saved_stdout = -1; }
    ~line_redirection()
    {
        flush_output();
        restore_handle(saved_stdin, std_in);
        restore_handle(saved_stdout, std_out);
        for (std::string &name : temps) temp_file_delete(name);
        saved_stdin = outer_stdin;
        saved_stdout = outer_stdout;
    }
};

// The single-step question on the shell's own handles: true to run the line.
bool trace_allows(const std::string &line)
{
    flush_output();
    int redirected[2] = {-1, -1};
    const int saved[2] = {saved_stdin, saved_stdout};
    for (uint16_t h = 0; h < 2; h++)
        if (saved[h] >= 0 && save_handle(h, redirected[h])) dos::force_dup(uint16_t(saved[h]), h);
    show_prompt();
    crt::fputs(line.c_str(), crt::c_stdout);
    int answer = ask_user(115);
    flush_output();
    for (uint16_t h = 0; h < 2; h++) restore_handle(redirected[h], h);
    return answer == answer_yes;
}

void run_redirected(std::string &line)
{
    redirections found;
    int stages = parse_redirections(line, found);
    if (stages < 0) return;
    std::vector<std::string> texts;
    for (size_t at = 0, n = 0; n < size_t(stages); n++) {
        size_t end = line.find('\0', at);
        if (end == std::string::npos) end = line.size();
        texts.push_back(line.substr(at, end - at));
        at = end + 1;
    }

    flush_output();
    line_redirection state;
    bool piped = stages > 1;
    if ((found.has_input || piped) && !save_handle(std_in, saved_stdin)) return;
    if (found.has_input && !place_handle(open_checked(found.input, open_read), std_in)) {
        report_input_not_redirected(found.input.c_str());
        return;
    }
    if ((found.has_output || piped) && !save_handle(std_out, saved_stdout)) return;

    for (size_t n = 0; n + 1 < texts.size(); n++) {
        std::string name = temp_file();
        if (name.empty()) return;
        state.temps.push_back(name);
        if (!place_handle(open_lfn(name, open_write), std_out)) {
            report_temp_file_not_opened();
            return;
        }
        dispatch_command(texts[n].c_str());
        flush_output();
        dos::force_dup(uint16_t(saved_stdout), std_out);
        dos::close(std_in);
        if (state.temps.size() > 1) {
            temp_file_delete(state.temps.front());
            state.temps.erase(state.temps.begin());
        }
        if (!place_handle(open_lfn(name, open_read), std_in)) {
            report_temp_file_not_opened();
            return;
        }
    }

    if (found.has_output) {
        int flags = open_write | open_create | (found.append ? open_append : open_truncate);
        if (!place_handle(open_checked(found.output, flags), std_out)) {
            report_output_not_redirected(found.output.c_str());
            return;
        }
    } else if (piped) {
        restore_handle(saved_stdout, std_out); // the last stage writes to the screen
    }
    dispatch_command(texts.back().c_str());
}

} // namespace

void execute_line(const char *text, bool allow_redirection)
{
    std::string line = text ? text : "";
    expand_aliases(line, line_capacity);
    if (trace_mode && !trace_allows(line)) return;
    if (!allow_redirection) {
        dispatch_command(line.c_str());
        return;
    }
    run_redirected(line);
}
