// The ON and OFF words of ECHO, BREAK, VERIFY and LFNFOR.
#include "on_off.h"

#include "arguments.h"

on_off_result parse_on_off(const char *text)
{
    if (!text) return on_off_none;
    const char *p = skip_spaces(text);
    if (!*p) return on_off_empty;
    on_off_result result = match_keyword(&p, "ON", 2) ? on_off_on
        : match_keyword(&p, "OFF", 3)                 ? on_off_off
                                                      : on_off_other;
    return result != on_off_other && *p == 0 ? result : on_off_other;
}
