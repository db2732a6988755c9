// CTTY: makes a character device the console from the next command on.
#include "arguments.h"
#include "file_services.h"
#include "line_execution.h"
#include "loop_state.h"
#include "message_errors.h"
#include "messages.h"
#include "shell.h"
#include "simple_commands.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

constexpr uint16_t info_device = 0x80, info_stdin = 0x01, info_stdout = 0x02;

// The device opened for reading and writing, proved to take CR LF; -1 when not.
int open_console_device(const std::string &name)
{
    int handle = open_checked(name, open_read_write);
    if (handle < 0) return -1;
    uint16_t h = uint16_t(handle), written = 0;
    if ((ioctl_get_info(h) & info_device) && dos::write(h, "\r\n", 2, written) == 0 && written == 2) return handle;
    dos::close(h);
    return -1;
}

void close_saved(int &handle)
{
    if (handle >= 0) dos::close(uint16_t(handle));
    handle = -1;
}

} // namespace

int builtin_ctty(const char *arguments)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    if (words.empty()) {
        show_message(201);
        return status_usage;
    }
    const std::string &name = words[0];
    int handle = open_console_device(name);
    if (handle < 0) {
        report_invalid_device(name.c_str());
        return status_usage;
    }
    uint16_t h = uint16_t(handle), copy = 0;
    ioctl_set_info(h, uint16_t((ioctl_get_info(h) | info_stdin | info_stdout) & 0xFF));
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    bool failed = dos::force_dup(h, 2) != 0;
    close_saved(saved_stdin);
    close_saved(saved_stdout);
    if (!failed) failed = dos::dup(h, copy) != 0;
    if (failed) {
        dos::close(h);
        report_ctty_failed(name.c_str());
        return status_usage;
    }
    saved_stdin = handle;
    saved_stdout = copy;
    return status_done;
}
