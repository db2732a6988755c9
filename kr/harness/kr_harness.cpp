// The commander library's scenario harness: starts through the library's
// start-up with a main of its own and runs one named scenario, so tests
// (and anyone) can drive the library from outside.
//   kr_harness --list            the scenarios
//   kr_harness startup [ARGS]    the start-up report: initialisers in the order they ran, arguments, facts
//   kr_harness echo              each input event until Esc, drawn in video memory from row 1:
//                                "KEY xxxx", or "MOUSE FFFF column row"
//   kr_harness critical PATH     opens PATH; shows what the int 24h handler recorded and what
//                                check_critical_error answers (with the stand-in dialog)
//   kr_harness wait              "READY", then waits for one key (Ctrl-C does not end it)
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "input.h"
#include "setup_block.h"
#include "startup.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/memory.h"
#include "talmora/machine.h"

namespace {

const char *const scenarios[] = {"startup", "echo", "critical", "wait"};

void line(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void line(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

int startup_report(int argc, char **argv)
{
    for (const char *name : initialisers_run) line("INIT %s", name);
    line("ARGC %d", argc);
    for (int i = 0; i < argc; i++) line("ARG %d [%s]", i, argv[i]);
    line("LFN %02X", long_names_active);
    line("DOS %u.%u", dos_version & 0xFF, dos_version >> 8);
    line("KEYS %04X", key_service);
    line("MOUSE %d", mouse_present() ? 1 : 0);
    line("TIMER %u", unsigned(counts_per_ms));
    line("BLOCK %u", unsigned(end_of_program - psp_segment));
    return 0;
}

// A line of the echo in video memory, as a full-screen program draws.
void screen_line(unsigned row, const std::string &text)
{
    bios::data_area &d = bios::data();
    auto *cells = reinterpret_cast<bios::cell *>(mem::at(mem::make_far(bios::screen_seg(d), 0), 0x8000));
    const unsigned cols = d.columns, rows = d.last_row + 1u;
    row %= rows;
    for (unsigned c = 0; c < cols; c++)
        cells[row * cols + c] = bios::cell{uint8_t(c < text.size() ? text[c] : ' '), bios::attr_normal};
}

int echo()
{
    screen_line(0, "ECHO: keys and mouse until Esc");
    unsigned row = 1;
    show_mouse();
    for (;;) {
        uint16_t key = read_input_event();
        char text[64];
        if (key == key_mouse) {
            std::snprintf(text, sizeof text, "MOUSE FFFF %u %u", get_mouse_column(), get_mouse_row());
            screen_line(row++, text);
            wait_mouse_release();
            continue;
        }
        std::snprintf(text, sizeof text, "KEY %04X", key);
        screen_line(row++, text);
        if (key == key_esc) return 0;
    }
}

int critical(const char *path)
{
    uint16_t h;
    dos::err e = dos::open(path, 0, h);
    line("OPEN %02X", e);
    line("RECORD drive %u code %u flags %02X", critical_error.drive, critical_error.code, critical_error.flags);
    critical_error_dialog = [] {
        line("DIALOG");
        critical_error = critical_error_record{};
        return 3;
    };
    line("ANSWER %d", check_critical_error());
    line("AGAIN %d", check_critical_error());
    return 0;
}

int harness_main(int argc, char **argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "--list") {
        for (const char *s : scenarios) line("%s", s);
        return 0;
    }
    if (what == "startup") return startup_report(argc, argv);
    if (what == "echo") return echo();
    if (what == "critical" && argc > 2) return critical(argv[2]);
    if (what == "wait") {
        line("READY");
        dos::regs r;
        r.ax = 0;
        machine::call_interrupt(0x16, r);
        line("KEY %04X", r.ax);
        return 0;
    }
    std::fprintf(stderr, "kr_harness: unknown scenario \"%s\" (--list shows them)\n", what.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) { program_start(argc, argv, harness_main); }
