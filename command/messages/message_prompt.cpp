// Prompt messages: a key count, the keys, one answer per key, the question.
#include "messages.h"

#include "talmora/dos.h"

namespace {

constexpr uint16_t info_device = 0x80, info_nul = 0x04, info_clock = 0x08;

// At the console one key as it is pressed (DOS 07h reads the terminal raw;
// an extended key comes as 0 and its scan code, given as 100h + scan); from
// a file, a pipe or NUL one byte, -1 at the end.
int default_read_key()
{
    uint16_t info = 0;
    if (dos::ioctl_get_info(0, info) == 0 && (info & (info_device | info_nul | info_clock)) == info_device) {
        uint8_t key = dos::read_char_raw();
        return key ? key : 0x100 + dos::read_char_raw();
    }
    uint8_t c = 0;
    uint16_t got = 0;
    if (dos::read(0, &c, 1, got) || got == 0) return -1;
    return c;
}

int no_ctrl_break() { return 0; }

void bell()
{
    crt::fputc('\a', crt::c_stdout);
    crt::fflush(crt::c_stdout);
}

} // namespace

prompt_hook_table prompt_hooks = {default_read_key, no_ctrl_break, bell};

int message_prompt_parts(unsigned id, prompt_keys &keys, std::string &question)
{
    std::string text;
    if (!message_text(id, text) || text.empty()) return 0;
    size_t n = (unsigned char)text[0];
    if (n == 0 || 1 + 2 * n > text.size()) return 0;
    keys.keys = text.substr(1, n);
    keys.answers = text.substr(1 + n, n);
    question = text.substr(1 + 2 * n);
    return 1;
}

int prompt_answer(const prompt_keys &keys, int key)
{
    for (size_t i = 0; i < keys.keys.size(); i++)
        if ((unsigned char)keys.keys[i] == key) return (unsigned char)keys.answers[i];
    return 0;
}

// One key for a prompt, echoed and backed over; 3 (Ctrl-C) for a noted
// Ctrl-Break and at the end of input, which at_end then tells apart.
static int next_key(bool &at_end)
{
    int key = prompt_hooks.read_key();
    at_end = key < 0;
    if (at_end) return 3;
    char echo[2] = {key >= 0x20 && key <= 0x7E ? char(key) : ' ', '\b'};
    crt::fwrite(echo, 1, 2, crt::c_stdout);
    crt::fflush(crt::c_stdout);
    return prompt_hooks.ctrl_break() ? 3 : key;
}

int read_key_echo()
{
    bool at_end;
    return next_key(at_end);
}

int ask_user(unsigned id, const msg_arg *args, size_t count)
{
    prompt_keys keys;
    std::string question;
    if (!message_prompt_parts(id, keys, question)) return answer_none;
    std::string out = format_message(question, args, count);
    crt::fwrite(out.data(), 1, out.size(), crt::c_stdout);
    crt::fflush(crt::c_stdout);
    int answer;
    for (;;) {
        bool at_end;
        int key = next_key(at_end);
        // at the end of input no key will come: Ctrl-C's answer, or none
        if ((answer = prompt_answer(keys, key)) != 0 || at_end) break;
        prompt_hooks.beep();
    }
    crt::fputc('\n', crt::c_stdout);
    crt::fflush(crt::c_stdout);
    return answer;
}
