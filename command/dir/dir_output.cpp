// Line counting with the page pause, the empty line before a header or
// summary, number grouping, and the classic search DIR lists with.
#include <cstring>

#include "country_info.h"
#include "dir_state.h"
#include "messages.h"
#include "simple_commands.h"
#include "talmora/bios.h"
#include "talmora/crt.h"
#include "talmora/memory.h"

unsigned dir_page_lines = 0;
bool dir_totals_shown = false;
bool dir_sort_failed = false;

void dir_pause() { builtin_pause(""); }

void dir_count_line()
{
    if (!dir_opts.pause) return;
    // 40:84h holds the screen's rows less one
    if (++dir_page_lines >= unsigned(bios::rows() - 1)) {
        dir_page_lines = 0;
        dir_pause();
    }
}

void dir_end_line()
{
    if (!dir_totals_shown) return;
    crt::fputc('\n', crt::c_stdout);
    dir_count_line();
    dir_totals_shown = false;
}

// Grouped by three with the country's thousands separator; totals may pass 32 bits.
std::string dir_group_number(uint64_t n)
{
    char sep = nls_ensure().thousands[0];
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i && sep && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

namespace {

// The search runs through the DTA with this record's state swapped in.
int classic_search(const char *pattern, uint8_t attr, dos::dta_record &record)
{
    mem::far_ptr dta = dos::get_dta();
    uint8_t *area = mem::at(dta, sizeof record);
    if (!area) return dos::error_not_enough_memory;
    dos::dta_record saved;
    std::memcpy(&saved, area, sizeof saved);
    std::memcpy(area, &record, sizeof record);
    dos::err e = pattern ? dos::find_first(pattern, attr) : dos::find_next();
    std::memcpy(&record, area, sizeof record);
    std::memcpy(area, &saved, sizeof saved);
    record.name[sizeof record.name - 1] = 0;
    return e;
}

} // namespace

int dir_find_first(const std::string &pattern, uint8_t attr, dos::dta_record &found)
{
    std::memset(&found, 0, sizeof found);
    return classic_search(pattern.c_str(), attr, found);
}

int dir_find_next(dos::dta_record &found) { return classic_search(nullptr, 0, found); }
