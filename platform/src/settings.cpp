// The TALMORA_* settings a fresh machine is made from; a bad value is
// reported with what the setting expects.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "machine_state.h"

namespace machine {

// Moves p past the digits only on success, so calls can be chained along a list. errno is cleared
// first because strtoul leaves it alone when it succeeds.
static bool parse_hex16(const char *&p, uint16_t &out)
{
    char *end;
    errno = 0;
    unsigned long v = std::strtoul(p, &end, 16);
    if (end == p || errno || v > 0xFFFF) return false;
    p = end;
    out = uint16_t(v);
    return true;
}

int read_layout_settings(layout_settings &ls)
{
    // Starts from the defaults, so a setting that is unset or empty keeps its default. After a
    // return of -1, ls may hold some of the new values.
    ls = layout_settings{};
    if (const char *v = std::getenv("TALMORA_MEMORY"); v && *v) {
        char *end;
        long kb = std::strtol(v, &end, 10);
        // *end refuses trailing text such as 640K.
        if (*end || kb < 64 || kb > 640) {
            std::fprintf(stderr, "TALMORA_MEMORY=%s: conventional memory must be 64 to 640 (KB)\n", v);
            return -1;
        }
        ls.conventional_kb = uint16_t(kb);
    }
    // The screen: the terminal's size where there is one, within what text mode holds.
    struct winsize ws = {};
    // A terminal may report a size of 0, which keeps 80x25. Others are clamped before narrowing to
    // a byte: 300x24 becomes 132x25.
    if (isatty(1) && ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row) {
        ls.columns = uint8_t(std::clamp<unsigned>(ws.ws_col, 40, 132));
        ls.rows = uint8_t(std::clamp<unsigned>(ws.ws_row, 25, 60));
    }
    if (const char *v = std::getenv("TALMORA_SCREEN"); v && *v) {
        unsigned cols = 0, rows = 0;
        char tail = 0;
        // %c is there to catch trailing text: 80x25 converts two items, 80x25x three and is
        // refused.
        if (std::sscanf(v, "%ux%u%c", &cols, &rows, &tail) != 2 || cols < 40 || cols > 132 || rows < 25 || rows > 60) {
            std::fprintf(stderr, "TALMORA_SCREEN=%s: expected COLUMNSxROWS, 40-132 by 25-60\n", v);
            return -1;
        }
        ls.columns = uint8_t(cols);
        ls.rows = uint8_t(rows);
    }
    if (const char *v = std::getenv("TALMORA_XMS"); v && *v) {
        char *end;
        long kb = std::strtol(v, &end, 10);
        if (*end || kb < 0 || kb > 65535) {
            std::fprintf(stderr, "TALMORA_XMS=%s: extended memory must be 0 to 65535 (KB)\n", v);
            return -1;
        }
        ls.xms_kb = uint32_t(kb);
    }
    if (const char *v = std::getenv("TALMORA_EMS"); v && *v) {
        char *end;
        long pages = std::strtol(v, &end, 10);
        if (*end || pages < 0 || pages > ems::max_pages) {
            std::fprintf(stderr, "TALMORA_EMS=%s: expanded memory must be 0 to %u pages of 16 KB\n", v,
                         unsigned(ems::max_pages));
            return -1;
        }
        ls.ems_pages = uint16_t(pages);
    }
    // 64 paragraphs to the KB: 640 KB end at A000h.
    uint16_t conv_end = uint16_t(ls.conventional_kb * 64);
    if (const char *v = std::getenv("TALMORA_UMB"); v && *v) {
        ls.umb_count = 0;
        if (std::strcmp(v, "none") != 0) {
            const char *p = v;
            uint32_t floor = uint32_t(conv_end) + 1; // the "SC" block needs a paragraph before
            while (*p) {
                umb_range r;
                // The && chain stops at the first failure, so r is compared below only when both
                // ends were parsed.
                bool ok = ls.umb_count < max_umb_regions && parse_hex16(p, r.first) && *p++ == '-'
                    && parse_hex16(p, r.last) && (*p == ',' || *p == 0);
                ok = ok && r.first >= floor && r.first >= 0xA000 && r.last > r.first && r.last < 0xFFFF;
                if (!ok) {
                    std::fprintf(stderr,
                                 "TALMORA_UMB=%s: expected \"none\" or ascending segment ranges such as "
                                 "C800-D7FF,E000-EFFF (above conventional memory, below FFFF, apart)\n",
                                 v);
                    return -1;
                }
                ls.umb[ls.umb_count++] = r;
                // Keeps at least one paragraph between regions: after C800-D7FF the next may start
                // at D801h, not D800h. It also forces ascending order.
                floor = uint32_t(r.last) + 2;
                if (*p == ',') p++;
            }
        }
    }
    return 0;
}

int read_clock_setting(state &s)
{
    const char *v = std::getenv("TALMORA_CLOCK");
    if (!v || !*v) return 0;
    int y, mo, d, h = 0, mi = 0, sec = 0;
    char sep = 0;
    // Only 3 items (a date, meaning midnight) or all 7 are accepted; 2024-05-01 12:30 gives 6 and
    // is refused.
    int n = std::sscanf(v, "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &sec);
    bool ok = (n == 3 || (n == 7 && (sep == ' ' || sep == 'T'))) && y >= 1980 && y <= 2099 && mo >= 1 && mo <= 12
        && d >= 1 && d <= 31 && h <= 23 && mi <= 59 && sec <= 59 && h >= 0 && mi >= 0 && sec >= 0;
    if (ok) {
        struct tm t = {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = sec;
        // Lets mktime decide whether daylight saving time applies to this local time.
        t.tm_isdst = -1;
        time_t when = mktime(&t);
        // mktime carries days that do not exist into the next month: 2023-02-31 comes back as
        // March 3, and the changed tm_mday gives it away.
        ok = when != time_t(-1) && t.tm_mday == d;
        if (ok) {
            // The record changes only once the value has passed every check. clock_offset is left
            // alone and still adds to this base.
            s.clock_fixed = 1;
            s.clock_base = when;
            return 0;
        }
    }
    std::fprintf(stderr, "TALMORA_CLOCK=%s: expected YYYY-MM-DD or YYYY-MM-DD HH:MM:SS (1980-2099)\n", v);
    return -1;
}

} // namespace machine
