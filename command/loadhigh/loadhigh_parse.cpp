// LOADHIGH's and LOADFIX's command line: the switches, the /L list of
// regions with their minimum sizes, the program name and its tail.
#include <cctype>

#include "arguments.h"
#include "loadhigh.h"
#include "message_errors.h"
#include "program_exec.h"

namespace {

// The largest minimum size that still fits in 16-bit paragraphs.
constexpr uint32_t max_minimum_bytes = 0xFFFF0;

int loadhigh_switch(const char *name, char letter, int mode, const char *value, void *)
{
    if (loadhigh.loadfix) {
        report_invalid_switch(name);
        return switch_error;
    }
    switch (letter) {
    case 'L': loadhigh.l_given = 1; return set_string_option(name, mode, value, loadhigh.l_text);
    case 'S': return set_bool_option(name, mode, value, loadhigh.shrink, true);
    default: report_invalid_switch(name); return switch_error;
    }
}

// A decimal number in 32 bits at p (moved past it): false when there are
// no digits or it overflows.
bool read_number(const char *&p, uint32_t &out)
{
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    uint64_t n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); p++) {
        n = n * 10 + uint64_t(*p - '0');
        if (n > 0xFFFFFFFFu) return false;
    }
    out = uint32_t(n);
    return true;
}

// "region[,bytes];...": selects the regions named, with their minimums.
int parse_region_list(const std::string &text)
{
    context_parking = 0; // the context block stays where it is for this run
    for (size_t r = 1; r < loadhigh.regions.size(); r++) loadhigh.regions[r].selected = 0;
    const char *p = text.c_str();
    bool first = true;
    while (*p) {
        uint32_t number = 0, bytes = 0;
        bool has_minimum = false;
        if (!read_number(p, number)) return loadhigh_syntax;
        if (*p == ',') {
            p++;
            if (!read_number(p, bytes) || bytes > max_minimum_bytes) return loadhigh_syntax;
            has_minimum = true;
        }
        if (*p && *p != ';') return loadhigh_syntax;
        if (*p) p++;
        if (first && number == 0) loadhigh.high_first = 0;
        first = false;
        if (number >= loadhigh.regions.size()) {
            report_region_ignored(int(number));
            continue;
        }
        umb_region &region = loadhigh.regions[number];
        region.selected = 1;
        region.minimum = has_minimum ? uint16_t((bytes + 15) / 16) : uint16_t(0xFFFF);
    }
    return loadhigh_ok;
}

} // namespace

int loadhigh_parse(const char *arguments, std::string &program, std::string &tail)
{
    const char *p = arguments;
    int r = scan_leading_switches(&p, loadhigh_switch, nullptr);
    if (r != switch_done && r != switch_not_mine) return loadhigh_reported;
    if (loadhigh.l_given) {
        if (int e = parse_region_list(loadhigh.l_text)) return e;
    }
    p = skip_delimiters(p);
    if (!*p || (loadhigh.shrink && !loadhigh.l_given)) return loadhigh_syntax;
    const char *end = skip_to_word_end(p);
    program = unquote_copy(p, end);
    if (program.empty()) return loadhigh_syntax;
    tail = skip_delimiters(end);
    return loadhigh_ok;
}
