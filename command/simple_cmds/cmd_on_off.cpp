// BREAK, VERIFY and LFNFOR: switches set with ON or OFF, shown without.
#include <strings.h>

#include <cstring>

#include "command_table.h"
#include "loop_state.h"
#include "message_errors.h"
#include "messages.h"
#include "on_off.h"
#include "shell.h"
#include "simple_commands.h"
#include "talmora/dos.h"

namespace {

const char *on_off_word(bool on) { return on ? "on" : "off"; }

// Sets the state for ON or OFF, shows it for nothing; other text is message 41.
int on_off_command(const char *text, unsigned state_message, bool (*get)(), void (*set)(bool))
{
    switch (parse_on_off(text)) {
    case on_off_on: set(true); return status_done;
    case on_off_off: set(false); return status_done;
    case on_off_none:
    case on_off_empty: show_message(state_message, on_off_word(get())); return status_done;
    default: report_on_off_required(); return status_usage;
    }
}

bool lfnfor_get() { return lfnfor_flag; }
void lfnfor_set(bool on) { lfnfor_flag = on; }
bool complete_get() { return lfn_complete_flag; }
void complete_set(bool on) { lfn_complete_flag = on; }

} // namespace

int builtin_break(const char *arguments) { return on_off_command(arguments, 102, dos::get_break, dos::set_break); }

int builtin_verify(const char *arguments) { return on_off_command(arguments, 99, dos::get_verify, dos::set_verify); }

int builtin_lfnfor(const char *arguments)
{
    constexpr char complete[] = "COMPLETE";
    constexpr size_t length = sizeof complete - 1;
    if (strncasecmp(arguments, complete, length) == 0)
        return on_off_command(arguments + length, 104, complete_get, complete_set);
    return on_off_command(arguments, 103, lfnfor_get, lfnfor_set);
}
