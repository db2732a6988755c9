// ERRORLEVEL and the way the last program ended, and their /Z report.
#include "loop_state.h"
#include "messages.h"
#include "program_exec.h"

uint16_t errorlevel = 0;
int16_t exit_reason = 0;
uint8_t exit_report = 0;

namespace {

// A program ended by Ctrl-C that claims success still counts as stopped.
constexpr uint16_t errorlevel_broken = 95;

} // namespace

void report_exit_code()
{
    if (!exit_report) return;
    std::string reason = "Unknown";
    if (exit_reason >= reason_exec_failed && exit_reason <= reason_resident)
        message_line(exit_reason == reason_exec_failed ? 249 : unsigned(250 + exit_reason), reason);
    show_message(248, unsigned(errorlevel), unsigned(uint16_t(exit_reason)), reason);
}

void fetch_exit_code(dos::err result)
{
    if (result) {
        exit_reason = reason_exec_failed;
        errorlevel = result;
    } else {
        uint16_t code = dos::get_return_code();
        exit_reason = int16_t(code >> 8);
        // a running batch file asks whether to stop
        if (exit_reason == reason_break || exit_reason == reason_critical) ctrl_c_count = 1;
        errorlevel = ctrl_c_count && (code & 0xFF) == 0 ? errorlevel_broken : code & 0xFF;
    }
    report_exit_code();
}
