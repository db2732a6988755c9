// A fresh machine: vector table, BIOS data area, DOS data with the list of
// lists, the MCB chain through conventional memory and the upper memory
// regions, and a blank text screen.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "machine_state.h"
#include "mcb.h"
#include "talmora/memory.h"

namespace machine {

using mem::make_far;

static void build_vectors() {
    for (unsigned n = 0; n < 256; n++)
        mem::poke32(make_far(0, uint16_t(4 * n)), uint32_t(bios_seg) << 16 | iret_stub_off);
    mem::poke8(make_far(bios_seg, iret_stub_off), 0xCF);
    mem::poke8(make_far(bios_seg, xms_entry_off), 0xCB);
    // Native handler addresses hold an IRET each, so a far pointer to them looks like a handler.
    if (uint8_t *stubs = mem::at(make_far(native_seg, 0), native_slots * 0x400))
        std::memset(stubs, 0xCF, native_slots * 0x400);
}

static void build_bios_data(const layout_settings &ls) {
    const unsigned cells = unsigned(ls.columns) * ls.rows;
    mem::poke16(make_far(0x40, 0x13), ls.conventional_kb);
    mem::poke8(make_far(0x40, 0x49), 3);          // colour text
    mem::poke16(make_far(0x40, 0x4A), ls.columns);
    mem::poke16(make_far(0x40, 0x4C), uint16_t((cells * 2 + 0xFFF) & ~0xFFFu));
    mem::poke16(make_far(0x40, 0x60), 0x0607);
    mem::poke16(make_far(0x40, 0x63), 0x3D4);
    mem::poke8(make_far(0x40, 0x84), uint8_t(ls.rows - 1));
    mem::poke16(make_far(0x40, 0x85), ls.rows > 25 ? 8 : 16);
    mem::poke16(make_far(0x40, 0x1A), 0x1E);      // empty keyboard buffer
    mem::poke16(make_far(0x40, 0x1C), 0x1E);
    uint8_t *screen = mem::at(make_far(0xB800, 0), cells * 2);
    for (unsigned i = 0; i < cells; i++) {
        screen[2 * i] = ' ';
        screen[2 * i + 1] = 0x07;
    }
}

static void build_list_of_lists(const state &s) {
    const uint16_t seg = dos_data_seg, lol = lol_offset;
    mem::poke16(make_far(seg, lol - 2), first_mcb_seg);
    mem::poke16(make_far(seg, lol + 0x10), 512);          // largest sector size
    mem::poke8(make_far(seg, lol + 0x21), 26);            // LASTDRIVE
    // The NUL device header heads the device chain.
    uint16_t nul = lol + 0x22;
    mem::poke32(make_far(seg, nul), 0xFFFFFFFF);
    mem::poke16(make_far(seg, nul + 4), 0x8004);
    mem::write_bytes(make_far(seg, nul + 10), "NUL     ", 8);
    mem::poke16(make_far(seg, lol + 0x66), 0xFFFF);
    static const char kernel_text[] = "Talmora machine 1.0 (native Linux stand-in)";
    mem::write_bytes(make_far(seg, kernel_text_offset), kernel_text, sizeof kernel_text);
    if (s.umb_count) {
        // The first UMB's MCB; the "SC" block before it is the link.
        uint16_t first_umb = uint16_t(s.last_conv_mcb + mem::peek16(make_far(s.last_conv_mcb, 3)) + 1);
        mem::poke16(make_far(seg, lol + 0x66), first_umb);
    }
}

static void build_chain(state &s, const layout_settings &ls) {
    uint16_t conv_end = uint16_t(ls.conventional_kb * 64);
    s.conv_end = conv_end;
    s.umb_count = uint8_t(ls.umb_count);
    mcb::put(first_mcb_seg, mcb::more, mcb::owner_system, uint16_t(first_free_seg - first_mcb_seg - 1), "SD");
    if (!ls.umb_count) {
        s.last_conv_mcb = 0;
        mcb::put(first_free_seg, mcb::last, mcb::owner_free, uint16_t(conv_end - first_free_seg - 1), nullptr);
        return;
    }
    // Conventional memory ends with a system block that spans the hole up to
    // the first region: 'Z' while the UMBs are not linked.
    uint16_t sc = uint16_t(conv_end - 1);
    s.last_conv_mcb = sc;
    mcb::put(first_free_seg, mcb::more, mcb::owner_free, uint16_t(sc - first_free_seg - 1), nullptr);
    mcb::put(sc, mcb::last, mcb::owner_system, uint16_t(ls.umb[0].first - sc - 1), "SC");
    for (unsigned i = 0; i < ls.umb_count; i++) {
        const umb_range &r = ls.umb[i];
        bool final_region = i + 1 == ls.umb_count;
        mcb::put(r.first, final_region ? mcb::last : mcb::more, mcb::owner_free, uint16_t(r.last - r.first), nullptr);
        if (!final_region) {
            uint16_t gap = uint16_t(r.last + 1);
            mcb::put(gap, mcb::more, mcb::owner_system, uint16_t(ls.umb[i + 1].first - gap - 1), "SC");
        }
    }
}

void build_fresh(state &s, const layout_settings &ls) {
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.magic, "TALMMACH", 8);
    s.version = state_version;
    s.size = sizeof s;
    s.break_on = 0;
    s.verify_on = 0;
    s.boot_drive = 3;
    s.strategy = 0;
    s.umb_link = 0;
    s.current_psp = 0;
    s.xms_kb = ls.xms_kb;
    build_vectors();
    build_bios_data(ls);
    build_chain(s, ls);
    build_list_of_lists(s);
}

// ---- settings ----------------------------------------------------------------

static bool parse_hex16(const char *&p, uint16_t &out) {
    char *end;
    errno = 0;
    unsigned long v = std::strtoul(p, &end, 16);
    if (end == p || errno || v > 0xFFFF)
        return false;
    p = end;
    out = uint16_t(v);
    return true;
}

int read_layout_settings(layout_settings &ls) {
    ls = layout_settings{};
    if (const char *v = std::getenv("TALMORA_MEMORY"); v && *v) {
        char *end;
        long kb = std::strtol(v, &end, 10);
        if (*end || kb < 64 || kb > 640) {
            std::fprintf(stderr, "TALMORA_MEMORY=%s: conventional memory must be 64 to 640 (KB)\n", v);
            return -1;
        }
        ls.conventional_kb = uint16_t(kb);
    }
    // The screen: the terminal's size where there is one, within what text mode holds.
    struct winsize ws = {};
    if (isatty(1) && ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row) {
        ls.columns = uint8_t(std::clamp<unsigned>(ws.ws_col, 40, 132));
        ls.rows = uint8_t(std::clamp<unsigned>(ws.ws_row, 25, 60));
    }
    if (const char *v = std::getenv("TALMORA_SCREEN"); v && *v) {
        unsigned cols = 0, rows = 0;
        char tail = 0;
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
    uint16_t conv_end = uint16_t(ls.conventional_kb * 64);
    if (const char *v = std::getenv("TALMORA_UMB"); v && *v) {
        ls.umb_count = 0;
        if (std::strcmp(v, "none") != 0) {
            const char *p = v;
            uint32_t floor = uint32_t(conv_end) + 1;   // the "SC" block needs a paragraph before
            while (*p) {
                umb_range r;
                bool ok = ls.umb_count < max_umb_regions && parse_hex16(p, r.first) && *p++ == '-' &&
                          parse_hex16(p, r.last) && (*p == ',' || *p == 0);
                ok = ok && r.first >= floor && r.first >= 0xA000 && r.last > r.first && r.last < 0xFFFF;
                if (!ok) {
                    std::fprintf(stderr,
                                 "TALMORA_UMB=%s: expected \"none\" or ascending segment ranges such as "
                                 "C800-D7FF,E000-EFFF (above conventional memory, below FFFF, apart)\n", v);
                    return -1;
                }
                ls.umb[ls.umb_count++] = r;
                floor = uint32_t(r.last) + 2;
                if (*p == ',')
                    p++;
            }
        }
    }
    return 0;
}

int read_clock_setting(state &s) {
    const char *v = std::getenv("TALMORA_CLOCK");
    if (!v || !*v)
        return 0;
    int y, mo, d, h = 0, mi = 0, sec = 0;
    char sep = 0;
    int n = std::sscanf(v, "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &sec);
    bool ok = (n == 3 || (n == 7 && (sep == ' ' || sep == 'T'))) && y >= 1980 && y <= 2099 && mo >= 1 &&
              mo <= 12 && d >= 1 && d <= 31 && h <= 23 && mi <= 59 && sec <= 59 && h >= 0 && mi >= 0 && sec >= 0;
    if (ok) {
        struct tm t = {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = sec;
        t.tm_isdst = -1;
        time_t when = mktime(&t);
        ok = when != time_t(-1) && t.tm_mday == d;
        if (ok) {
            s.clock_fixed = 1;
            s.clock_base = when;
            return 0;
        }
    }
    std::fprintf(stderr, "TALMORA_CLOCK=%s: expected YYYY-MM-DD or YYYY-MM-DD HH:MM:SS (1980-2099)\n", v);
    return -1;
}

}  // namespace machine
