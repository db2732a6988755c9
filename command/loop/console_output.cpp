// Output to the console device, the Ctrl-Break check and the halt of a
// permanent shell.
#include <cstring>

#include "batch.h"
#include "builtin_texts.h"
#include "input_loop.h"
#include "loop_state.h"
#include "messages.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

constexpr size_t console_buffer = 512;

// The full name of the innermost batch file.
std::string batch_file_name()
{
    const batch_context *context = batch_current();
    if (context && !context->full_name.empty()) return context->full_name;
    std::string name;
    if (!message_line(120, name) || name.empty()) name = builtin_unknown;
    return name;
}

// Message 116 asked on the console: 1 stop, 0 go on.
int ask_break_question()
{
    prompt_keys keys;
    std::string question;
    if (!message_prompt_parts(116, keys, question)) {
        batch_cancel_all = 1;
        return 1;
    }
    std::string file = batch_file_name();
    msg_arg name = msg_arg_of(file);
    console_printf(question, &name, 1);
    int answer = 0;
    for (;;) {
        int key = prompt_hooks.read_key();
        if (key < 0) { // no key will come: stop everything
            answer = answer_all;
            break;
        }
        if ((answer = prompt_answer(keys, key)) != 0) break;
        prompt_hooks.beep();
    }
    console_printf("\n", nullptr, 0);
    ctrl_c_count = 0;
    if (answer == answer_no) return 0;
    if (answer != answer_yes) batch_cancel_all = 1;
    return 1;
}

} // namespace

std::string console_text(const std::string &format, const msg_arg *args, size_t count)
{
    std::string text = format_message(format, args, count);
    // A long batch name in a long translation is cut at the buffer's end, never written past it.
    if (text.size() >= console_buffer) text.resize(console_buffer - 1);
    return text;
}

void console_printf(const std::string &format, const msg_arg *args, size_t count)
{
    std::string text = console_text(format, args, count);
    crt::fflush(crt::c_stdout);
    uint16_t handle = 0, written = 0;
    if (dos::open("CON", 2, handle)) return;
    for (size_t at = 0; at < text.size();) {
        // CON in text form: line ends as CR LF
        size_t lf = text.find('\n', at);
        size_t end = lf == std::string::npos ? text.size() : lf;
        if (end > at) dos::write(handle, text.data() + at, uint16_t(end - at), written);
        if (lf == std::string::npos) break;
        dos::write(handle, "\r\n", 2, written);
        at = lf + 1;
    }
    dos::close(handle);
}

int check_ctrl_break(break_check_mode mode)
{
    if (mode == break_check_batch_end) {
        batch_cancel_all = 0;
        return 0;
    }
    if (mode == break_check_command && batch_head) mode = break_check_batch_line;
    if (batch_cancel_all) return 1;
    if (!ctrl_c_count) return 0;
    if (mode == break_check_batch_line) return ask_break_question();
    ctrl_c_count = 0;
    return 1;
}

[[noreturn]] void halt_forever()
{
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    machine::halt(format_message(builtin_message_177, nullptr, 0).c_str());
}
