// Printing messages to the standard streams, and the error reports built on
// the shell's error number.
#include "messages.h"

#include "shell.h"

// Writes a message as one formatted string to the given stream, and picks message ids from a count
// or from the shell's error number, which must therefore still be that of the failed call.
void print_message_to(crt::FILE *stream, unsigned id, const msg_arg *args, size_t count)
{
    std::string text;
    if (!message_text(id, text)) return;
    std::string out = format_message(text, args, count);
    crt::fwrite(out.data(), 1, out.size(), stream);
}

// Three consecutive ids are needed: 5 shows id + 2 with 5 as its argument.
void show_count_message(unsigned long count, unsigned id)
{
    if (count == 0)
        show_message(id);
    else if (count == 1)
        show_message(id + 1);
    else
        show_message(id + 2, count);
}

void report_errno(const char *name)
{
    unsigned id = error_number == error_access_denied ? 92 : error_number == error_no_file ? 93 : 94;
    show_error(id, name);
}

void report_file_error(const char *name)
{
    if (error_number == error_no_memory || error_number == error_out_of_range)
        show_error(17);
    else
        show_error(13, name);
}
