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
//   kr_harness crc32 FILE        the CRC-32 of FILE read through INPUT, as eight hex digits
//   kr_harness ini FILE SECTION KEY  the entry's value, or nothing (exit code 1)
//   kr_harness drive LETTER      makes the drive current through the drive selection ("Drive not
//                                ready", "Select disk"): the drive taken and whether a
//                                critical-error report is left, also on the screen until a key
//   kr_harness filter            "Operation Filters" over an empty filter: the filter afterwards
//   kr_harness screen            the console's cells: frames, buttons, the message bar, clock and
//                                date; keys 5 and 2 switch to 50 and 25 lines, u shows the user
//                                screen until a key, t moves the machine's clock on a second, Esc ends
//   kr_harness calendar          the calendar over a desktop of shaded cells; then its result and date
//   kr_harness colours [registers] the colour-table dialog (or the palette-register one) twice over
//                                a desktop; after each its result and the first entries on the last row
//   kr_harness ems [put TEXT | get HANDLE | free HANDLE]...
//                                what the EMS initialiser found; then, in order: TEXT stored in page
//                                0 of a new one-page handle, page 0 of a handle shown up to its first
//                                zero byte, a handle released
//   kr_harness template NAME     the template NAME over a fixed background: the title row drags it,
//                                Alt+arrows move it, Esc ends; the last row shows where it is
//   kr_harness dialog [twice]    the sample dialog (a field, check boxes, a list, buttons) run by the
//                                dialog loop; then its result and what was left in it (twice: again
//                                from its template)
//   kr_harness view FILE [OPTIONS [START]]  the viewer on FILE with the viewer options (hex);
//                                then "VIEW result options"
//   kr_harness view-memory SEGMENT SIZE  the viewer on conventional memory from SEGMENT:0
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "boxes.h"
#include "calendar.h"
#include "colours.h"
#include "dos_layer.h"
#include "drives.h"
#include "filter.h"
#include "ini.h"
#include "ems.h"
#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "startup.h"
#include "stream.h"
#include "text.h"
#include "viewer.h"
#include "zip_scenarios.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

int codec_scenario(const std::string &what, int argc, char **argv);
int template_scenario(const char *name); // template_scenario.cpp
int box_scenario(const std::string &what, int argc, char **argv);
int dialog_scenario(bool twice); // dialog_scenario.cpp
int editor_scenario(const std::string &what, int argc, char **argv);

namespace {

// One a line, so that scenarios added side by side merge cleanly.
// clang-format off
const char *const scenarios[] = {
    "startup",
    "echo",
    "critical",
    "wait",
    "heap",
    "which",
    "names",
    "screen",
    "dialog",
    "crc32",
    "ini",
    "inflate",
    "explode",
    "deflate",
    "zip-list",
    "zip-extract",
    "zip-add",
    "zip-delete",
    "ems",
    "calendar",
    "colours",
    "template",
    "box-error",
    "box-info",
    "box-delete",
    "box-critical",
    "box-chooser",
    "box-line",
    "drive",
    "filter",
    "view",
    "view-memory",
    "editor",
};
// clang-format on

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

// The CRC-32 of a file through INPUT's refills.
int file_crc32(const char *path)
{
    INPUT.size = 32768;
    if (stream_open(path, 0) <= 0) {
        line("OPEN %u %s", kr_errno, error_text(kr_errno));
        return 1;
    }
    INPUT.flags |= stream_crc | stream_count;
    while (stream_fill()) INPUT.index = INPUT.count;
    const bool failed = INPUT.flags & stream_error;
    stream_close(INPUT);
    if (failed) {
        line("READ %u %s", kr_errno, error_text(kr_errno));
        return 1;
    }
    line("%08X", unsigned(~INPUT.crc));
    return 0;
}

int ini_entry(const char *file, const char *section, const char *key)
{
    const char *value = ini_read_entry(section, key, file);
    if (!value) return 1;
    line("%s", value);
    return 0;
}

// The console's picture: every frame style (also one and two rows high),
// buttons with their shadows, a title field, the message bar, clock and date.
bios::cell message_bar[80];

void draw_cells()
{
    const unsigned rows = console_state.last_row + 1u;
    screen_fill(0, 0, 80 * rows, uint16_t(colour(0, 1) << 8 | 0xB0));
    screen_fill(0, 0, 80, uint16_t(colour(3, 12) << 8 | ' '));
    screen_put_string(1, 0, 0, 0, "Left  Files  Commands  Options  Right");
    const uint16_t styles[] = {frame_single, frame_double, frame_tee, frame_side};
    for (unsigned i = 0; i < 4; i++) {
        const unsigned x = 2 + i * 19;
        screen_fill(x, 2, 17, uint16_t(colour(2, 9) << 8 | ' '));
        for (unsigned r = 3; r < 8; r++) screen_fill(x, r, 17, uint16_t(colour(2, 9) << 8 | ' '));
        screen_draw_frame(x, 2, 17, 6, styles[i]);
    }
    cell_buffer s = screen_buffer();
    field_put_string(s, 3, 2, 15, "Title");
    screen_draw_frame(2, 9, 17, 1, uint16_t(colour(2, 1) << 8 | frame_double));
    screen_draw_frame(21, 9, 17, 2, uint16_t(colour(2, 1) << 8 | frame_single));
    hide_mouse_push();
    screen_fill(40, 9, 38, uint16_t(colour(2, 9) << 8 | ' '));
    screen_fill(40, 10, 38, uint16_t(colour(2, 9) << 8 | ' '));
    screen_fill(40, 11, 38, uint16_t(colour(2, 9) << 8 | ' '));
    draw_button(s, 42, 9, 8, "  &OK");
    draw_button(s, 56, 9, 10, "Can&cel");
    window_puts("A &hotkey", s, 3, 4, 0);
    screen_put_fitted(3, 5, 15, "C:\\KESTRA\\PROGRAMS\\TOOLS.TXT");
    show_mouse_pop();
    screen_printf(2, rows - 3, colour(0, 0), 0, "%ux%u", unsigned(console_state.columns), rows);
    message_bar_shown = false;
    message_bar_show("5 50 lines  2 25 lines  u user screen  t tick  Esc end", message_bar);
    reset_clock_date();
    update_date();
    update_clock();
}

void tick()
{
    uint8_t h, m, sec, hs;
    dos::get_time(h, m, sec, hs);
    unsigned t = (h * 3600u + m * 60u + sec + 1u) % 86400u;
    dos::set_time(uint8_t(t / 3600), uint8_t(t / 60 % 60), uint8_t(t % 60), 0);
}

int screen_cells()
{
    setup->system_options |= option_time | option_date | option_seconds;
    // The clock and date run in the idle hook, as in the commander.
    idle_hook = [] {
        update_date();
        update_clock();
        return 0;
    };
    cursor_off();
    draw_cells();
    for (;;) {
        update_date();
        update_clock();
        const uint16_t key = read_input_event();
        switch (key & 0xFF) {
        case '5':
            set_screen_lines(49);
            draw_cells();
            break;
        case '2':
            set_screen_lines(24);
            draw_cells();
            break;
        case 'u': show_user_screen(); break;
        case 't': tick(); break;
        case 0x1B: return 0;
        }
    }
}

int calendar_scenario()
{
    cursor_off();
    for (unsigned y = 0; y <= console_state.last_row; y++)
        screen_fill(0, y, console_state.columns, uint16_t(colour(0, 7) << 8 | 0xB1));
    calendar_date d{};
    const int result = calendar_dialog(d);
    cursor_normal();
    line("CALENDAR %d %04u-%02u-%02u", result, d.year, d.month, d.day);
    return 0;
}

int colour_scenario(int argc, char **argv)
{
    const bool registers = argc > 2 && std::strcmp(argv[2], "registers") == 0;
    setup->system_options |= option_palette_registers;
    cursor_off();
    for (unsigned y = 0; y <= console_state.last_row; y++)
        screen_fill(0, y, console_state.columns, uint16_t(colour(1, 10) << 8 | 0xB1));
    int results[2];
    for (int round = 0; round < 2; round++) {
        results[round] = registers ? palette_register_dialog() : color_table_dialog();
        const palette_tables &p = setup->palette;
        screen_printf(0, console_state.last_row, colour(0, 7), console_state.columns,
                      "ROUND %d RESULT %d FG0 %X BG0 %X REG0 %u", round + 1, results[round], p.foreground[0],
                      p.background[0], p.registers[0]);
    }
    cursor_normal();
    line("COLOURS %d %d", results[0], results[1]);
    return 0;
}

int view_scenario(int argc, char **argv, bool memory)
{
    boxes_init();
    if (argc > 3 && !memory) setup->viewer_options = uint8_t(std::strtoul(argv[3], nullptr, 16));
    int result;
    if (memory) {
        INPUT.flags = stream_memory_source;
        const uint32_t segment = uint32_t(std::strtoul(argv[2], nullptr, 16));
        result = tview(nullptr, segment << 16, segment << 16, uint32_t(std::strtoul(argv[3], nullptr, 16)));
    } else {
        result = tview(argv[2], argc > 4 ? uint32_t(std::strtoul(argv[4], nullptr, 10)) : 0, 0, 0);
    }
    line("VIEW %d %02X", result, setup->viewer_options);
    return 0;
}

int expanded_memory(int argc, char **argv)
{
    line("EMS %u STATUS1 %u VERSION %02X PAGES %u", ems_present, ems_status_one, ems_present ? ems_version() : 0,
         ems_present ? ems_pages() : 0);
    mem::far_ptr window = far_malloc(ems_page_bytes);
    uint8_t *bytes = mem::at(window, ems_page_bytes);
    if (!bytes) return 8;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string op = argv[i];
        unsigned handle = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        if (op == "put") {
            uint16_t h = ems_alloc(1);
            std::memset(bytes, 0, ems_page_bytes);
            std::strncpy(reinterpret_cast<char *>(bytes), argv[i + 1], ems_page_bytes - 1);
            int done = h == ems_no_handle ? -1 : ems_move_from(h, 0, window);
            line("PUT %d HANDLE %u STATUS %02X", done, h, ems_last_status);
        } else if (op == "get") {
            std::memset(bytes, 0, ems_page_bytes);
            int done = ems_move_to(uint16_t(handle), 0, window);
            bytes[ems_page_bytes - 1] = 0;
            line("GET %d STATUS %02X [%s]", done, ems_last_status, reinterpret_cast<const char *>(bytes));
        } else if (op == "free") {
            line("FREE %d STATUS %02X", ems_free(uint16_t(handle)), ems_last_status);
        }
    }
    line("PAGES %u", ems_present ? ems_pages() : 0);
    return 0;
}

int drive(const char *letter)
{
    const int d = select_drive((letter[0] & ~0x20) - 'A');
    set_current_drive(d);
    char text[32];
    std::snprintf(text, sizeof text, "DRIVE %c REPORT %d", 'A' + d, check_critical_error() ? 1 : 0);
    line("%s", text);
    // Also on the screen until a key, where a terminal still shows it.
    screen_line(0, text);
    read_input_event();
    return 0;
}

int filter()
{
    filter_record f{};
    f.attribute_mask = 0xFFFF;
    std::strcpy(f.include, "*.*");
    line("RESULT %d", filter_dialog(f, {}));
    line("ACTIVE %d", active_filter == &f ? 1 : 0);
    line("INCLUDE [%s] EXCLUDE [%s]", f.include, f.exclude);
    line("DATES %04X %04X SIZES %u %u MASK %04X", f.earliest_date, f.latest_date, unsigned(f.smallest_size),
         unsigned(f.largest_size), f.attribute_mask);
    return 0;
}

int harness_main(int argc, char **argv)
{
    std::string what = argc > 1 ? argv[1] : "";
    if (what == "--list") {
        for (const char *s : scenarios) line("%s", s);
        for (const char *s : zip_scenario_names) line("%s", s);
        return 0;
    }
    if (what == "startup") return startup_report(argc, argv);
    if (what == "echo") return echo();
    if (what == "critical" && argc > 2) return critical(argv[2]);
    if (what == "heap") return heap();
    if (what == "which" && argc > 2) return which(argv[2]);
    if (what == "names" && argc > 2) return names(argv[2]);
    if (what == "crc32" && argc > 2) return file_crc32(argv[2]);
    if (what == "ini" && argc > 4) return ini_entry(argv[2], argv[3], argv[4]);
    if (what == "screen") return screen_cells();
    if (what == "drive" && argc > 2) return drive(argv[2]);
    if (what == "filter") return filter();
    if (int r = codec_scenario(what, argc, argv); r >= 0) return r;
    if (int r = box_scenario(what, argc, argv); r >= 0) return r;
    if (int r = editor_scenario(what, argc, argv); r >= 0) return r;
    if (what.rfind("zip-", 0) == 0) {
        const int r = zip_scenario(what, argc, argv);
        if (r >= 0) return r;
    }
    if (what == "calendar") return calendar_scenario();
    if (what == "colours") return colour_scenario(argc, argv);
    if (what == "dialog") return dialog_scenario(argc > 2 && std::string(argv[2]) == "twice");
    if (what == "view" && argc > 2) return view_scenario(argc, argv, false);
    if (what == "view-memory" && argc > 3) return view_scenario(argc, argv, true);
    if (what == "ems") return expanded_memory(argc, argv);
    if (what == "template" && argc > 2) return template_scenario(argv[2]);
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
