// Messages by number: texts from the strings resource (or the built-in
// fall-backs), printed as printf formats with typed arguments, and prompts
// that carry their own keys and answers.
#pragma once
#include <string>

#include "message_format.h"
#include "talmora/crt.h"

// ---- texts ------------------------------------------------------------------

// The text of a message, or its fall-back; false when there is none.
bool message_text(unsigned id, std::string &text);
// The fall-back of a message: the built-in table's text, else "String #<id>\n".
bool builtin_message(unsigned id, std::string &text);
// message_text without one trailing line feed.
bool message_line(unsigned id, std::string &text);

// ---- printing -----------------------------------------------------------------

// Prints the message formatted with exactly the arguments given; nothing
// when no text can be had.
void print_message_to(crt::FILE *stream, unsigned id, const msg_arg *args, size_t count);

template <typename... A>
void show_message(unsigned id, const A &...args)
{
    const msg_arg list[] = {msg_arg_of(args)..., msg_arg{}};
    print_message_to(crt::c_stdout, id, list, sizeof...(A));
}

template <typename... A>
void show_error(unsigned id, const A &...args)
{
    const msg_arg list[] = {msg_arg_of(args)..., msg_arg{}};
    print_message_to(crt::c_stderr, id, list, sizeof...(A));
}

// Message id for a count of 0, id + 1 for 1, id + 2 with the count otherwise.
void show_count_message(unsigned long count, unsigned id);

// Message 92 (access denied), 93 (not found) or 94 with the name, by the
// shell's error number.
void report_errno(const char *name);
// Message 17 when the error number says out of memory or out of range,
// else 13 with the name.
void report_file_error(const char *name);

// ---- prompts ----------------------------------------------------------------------

enum prompt_answer_code : int { answer_none = 0, answer_yes = 1, answer_no = 2, answer_all = 3, answer_quit = 4 };

struct prompt_keys {
    std::string keys;    // the keys, in the code page
    std::string answers; // one answer per key
};

// 1 with the keys and the question of a prompt message; 0 when it has no
// text or its key bytes do not fit in it.
int message_prompt_parts(unsigned id, prompt_keys &keys, std::string &question);
// The answer a key gives, 0 when it is not in the set.
int prompt_answer(const prompt_keys &keys, int key);
// Reads a key for a prompt and echoes it (then backs over it); 3 (Ctrl-C)
// when a Ctrl-Break is noted, or at the end of input.
int read_key_echo();

// Prints the question with the arguments and returns the answer of the first
// key in the set (other keys beep); 0 for a message that is no prompt, and
// at the end of input when Ctrl-C is not one of the keys.
int ask_user(unsigned id, const msg_arg *args, size_t count);

template <typename... A>
int ask_user(unsigned id, const A &...args)
{
    const msg_arg list[] = {msg_arg_of(args)..., msg_arg{}};
    return ask_user(id, list, sizeof...(A));
}

// What the prompts need from the console code (the line editor's key
// reader, the Ctrl-Break check); the defaults read standard input and
// check nothing; the beep writes BEL.
struct prompt_hook_table {
    int (*read_key)();   // a key, or -1 at the end of input
    int (*ctrl_break)(); // 1 when the running work must stop (check mode 0)
    void (*beep)();      // a key outside the set
};
extern prompt_hook_table prompt_hooks;
