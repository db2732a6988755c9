// Command lines from standard input: the line editor on the console, a
// byte loop on files and pipes, where the end of input must be seen.
#include "line_input.h"

#include "console_keys.h"
#include "context_store.h"
#include "input_loop.h"
#include "line_editor.h"
#include "loop_state.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

// Reads lines and single keys from standard input, by console calls or byte by byte, depending on
// what DOS reports for handle 0. read_line serves the prompt and passes redirected input on to
// read_input_line, which also reads answers and adds non-empty lines to the history. This flag
// outlives a call, because the LF of a CR LF pair is still unread when the line is returned.
bool after_cr = false; // a LF right behind a CR belongs to the same line end

// A failed query counts as no console, so the byte loop is used.
bool stdin_is_console()
{
    uint16_t info = 0;
    return dos::ioctl_get_info(0, info) == 0
        && (info & (dos::info_device | dos::info_stdin)) == (dos::info_device | dos::info_stdin);
}

int read_console(std::string &line, unsigned max)
{
    uint8_t buf[2 + 256] = {};
    // DOS counts the closing CR in this size, hence the extra one. It must fit a byte: 80 gives
    // 81, while 256 is held to 255, which leaves 254 characters.
    buf[0] = uint8_t(max + 1 > 255 ? 255 : max + 1);
    dos::buffered_input(buf);
    line.assign(reinterpret_cast<const char *>(buf + 2), buf[1]);
    return 0;
}

int read_stream(std::string &line, unsigned max)
{
    line.clear();
    bool got_any = false;
    for (;;) {
        uint8_t c = 0;
        uint16_t got = 0;
        if (dos::read(0, &c, 1, got) || got == 0 || c == 0x1A) {
            after_cr = false;
            // Text before the end of input is still returned as a line; -1 needs an end with
            // nothing read before it.
            if (!got_any) return -1;
            break;
        }
        // With "A", CR, LF, "B", the first call stops at the CR and the second drops the LF, so no
        // empty line appears between them.
        if (c == '\n' && after_cr && !got_any) {
            after_cr = false;
            continue;
        }
        got_any = true;
        after_cr = c == '\r';
        if (c == '\r' || c == '\n') break;
        // Bytes beyond max are read and dropped, so the rest of a long line does not run as the
        // next command.
        if (line.size() < max) line += char(c);
    }
    crt::fwrite(line.data(), 1, line.size(), crt::c_stdout);
    crt::fputc('\n', crt::c_stdout);
    crt::fflush(crt::c_stdout);
    return 0;
}

} // namespace

// The input loop ends on this once no batch line is left.
bool stdin_is_nul()
{
    uint16_t info = 0;
    return dos::ioctl_get_info(0, info) == 0
        && (info & (dos::info_device | dos::info_nul)) == (dos::info_device | dos::info_nul);
}

int read_input_line(std::string &line, unsigned max)
{
    crt::fflush(crt::c_stdout);
    int r = stdin_is_console() ? read_console(line, max) : read_stream(line, max);
    if (r == 0 && !line.empty()) history_add(0, line.c_str()); // the newest history entry
    return r;
}

int read_line(std::string &line, unsigned max)
{
    if (!stdin_is_console()) {
        if (echo_on) show_prompt();
        return read_input_line(line, max);
    }
    // The editor gets at least two bytes, and the text is taken up to its first NUL.
    std::string buffer(max < 2 ? 2 : max, '\0');
    edit_line(buffer.data(), buffer.size());
    line.assign(buffer.c_str());
    return 0;
}

int prompt_read_key()
{
    if (stdin_is_console()) return read_key();
    uint8_t c = 0;
    uint16_t got = 0;
    if (dos::read(0, &c, 1, got) || got == 0) return -1;
    // A byte comes back as 0 to 255, so it cannot be mistaken for -1.
    return c;
}
