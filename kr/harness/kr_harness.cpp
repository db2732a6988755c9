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
//   kr_harness heap              1,000-byte far blocks until memory runs out, then all freed:
//                                the program block's size at each step
//   kr_harness which NAME        the program search of NAME over the current directory and PATH
//   kr_harness names PATH        the full path and the 8.3 alias of PATH, and what the file holds
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "input.h"
#include "setup_block.h"
#include "startup.h"
#include "text.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

namespace {

const char *const scenarios[] = {"startup", "echo", "critical", "wait", "heap", "which", "names"};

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

unsigned program_block() { return mcb::size_of(mcb::header_of(psp_segment)); }

int heap()
{
    line("BLOCK %u", program_block());
    mem::far_ptr kept[1024];
    unsigned n = 0;
    while (n < 1024 && !is_null(kept[n] = far_malloc(1000))) ++n;
    line("ALLOCATED %u BLOCK %u", n, program_block());
    line("ERRNO %u %s", kr_errno, error_text(kr_errno));
    while (n) far_free(kept[--n]);
    line("FREED BLOCK %u", program_block());
    return 0;
}

int which(const char *name)
{
    path_value = env_lookup("PATH");
    if (const char *found = search_path_executable(name)) {
        line("FOUND %s", found);
        return 0;
    }
    line("NONE %u %s", kr_errno, error_text(kr_errno));
    return 1;
}

int names(const char *path)
{
    const char *full = full_path(path, nullptr);
    line("FULL %s", full ? full : error_text(kr_errno));
    line("SHORT %s", short_name_of(path));
    int h = file_open(path, 0, 0, 1);
    if (h < 0) {
        line("OPEN %u %s", kr_errno, error_text(kr_errno));
        return 1;
    }
    char text[64] = {};
    file_read(h, text, sizeof text - 1);
    file_close(h);
    line("TEXT %s", text);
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
    if (what == "heap") return heap();
    if (what == "which" && argc > 2) return which(argv[2]);
    if (what == "names" && argc > 2) return names(argv[2]);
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
