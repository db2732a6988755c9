// CHCP: shows the active and system code pages, or makes another page active.
#include "arguments.h"
#include "country_info.h"
#include "messages.h"
#include "message_errors.h"
#include "shell.h"
#include "simple_commands.h"
#include "talmora/dos.h"

namespace {

// Decimal digits that fit a code page number, then nothing but delimiters.
bool parse_code_page(const char *text, uint16_t &page)
{
    unsigned long n = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9'; p++)
        if ((n = n * 10 + unsigned(*p - '0')) > 0xFFFF) return false;
    if (p == text || *skip_delimiters(p)) return false;
    page = uint16_t(n);
    return true;
}

} // namespace

int builtin_chcp(const char *arguments)
{
    uint16_t active = 0, system = 0;
    if (dos::get_code_page(active, system)) {
        show_error(188);
        return status_usage;
    }
    const char *text = skip_delimiters(arguments);
    if (!*text) {
        show_message(190, unsigned(active), unsigned(system));
        return status_done;
    }
    uint16_t page = 0;
    if (!parse_code_page(text, page)) {
        std::string shown = text;
        trim_trailing_delimiters(shown);
        report_syntax_error_in(shown.c_str());
        return status_usage;
    }
    // the country tables are read again for the new page
    nls_forget();
    if (dos::set_code_page(page)) {
        show_error(189);
        return status_usage;
    }
    return status_done;
}
