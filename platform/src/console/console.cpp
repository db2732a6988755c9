// The console's shared record, its settings, and the machine's clock in milliseconds.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_state.h"
#include "render.h"

namespace bios {

// Gives typed views of machine memory for the BIOS data, the text screen and the console record,
// and picks the terminal or headless path for start-up, time and sleeping. The order of start-up
// matters: init_record clears the record, read_settings fills it from the environment, and
// init_process acts on the chosen back end. Clearing later would lose the settings.
data_area &data() { return *reinterpret_cast<data_area *>(mem::at(mem::make_far(data_seg, 0), sizeof(data_area))); }

} // namespace bios

namespace console {

namespace {
// Kept outside the shared record because it describes one process; read_settings sets it.
bool top_program_flag = false; // this program made the machine
}

bool top_program() { return top_program_flag; }

// A view, not a copy: writes through it change the machine's console area, which a static_assert
// keeps large enough.
record &rec() { return *reinterpret_cast<record *>(machine::console_area()); }

bios::cell *screen()
{
    const bios::data_area &d = bios::data();
    return reinterpret_cast<bios::cell *>(mem::at(mem::make_far(bios::screen_seg(d), 0), bios::text_memory_bytes));
}

unsigned screen_columns()
{
    unsigned c = bios::data().columns;
    // A width outside 40 to 132, 0 included, counts as 80, so screen_rows never divides by zero.
    return c >= 40 && c <= 132 ? c : 80;
}

unsigned screen_rows()
{
    // Last row 42 gives 43 rows, and 11 is raised to 25. The limit below counts two bytes a cell,
    // 160 bytes a row at 80 columns.
    unsigned r = bios::data().last_row + 1u;
    if (r < 25) r = 25; // 0 on adapters before the EGA
    // What the text memory holds at this width.
    unsigned most = bios::text_memory_bytes / 2 / screen_columns();
    return r < most ? r : most;
}

void init_record()
{
    record &r = rec();
    std::memset(&r, 0, sizeof r);
    // Must follow the clear, which also leaves the back end as the terminal and the paths empty.
    std::memcpy(r.palette, standard_palette, sizeof r.palette);
}

int read_settings()
{
    record &r = rec();
    top_program_flag = true;
    // An unset or empty variable keeps the default; an unknown word is an error.
    if (const char *v = std::getenv("TALMORA_CONSOLE"); v && *v) {
        if (std::strcmp(v, "headless") == 0)
            r.back_end = back_headless;
        else if (std::strcmp(v, "terminal") != 0) {
            std::fprintf(stderr, "TALMORA_CONSOLE=%s: expected terminal or headless\n", v);
            return -1;
        }
    }
    if (const char *v = std::getenv("TALMORA_COLOURS"); v && *v) {
        if (std::strcmp(v, "16") == 0)
            r.colours16 = 1;
        else if (std::strcmp(v, "truecolour") != 0) {
            std::fprintf(stderr, "TALMORA_COLOURS=%s: expected truecolour or 16\n", v);
            return -1;
        }
    }
    const struct {
        const char *name;
        char *into;
    } paths[] = {{"TALMORA_KEYS", r.script}, {"TALMORA_SCREEN_DUMP", r.dump}};
    for (const auto &p : paths)
        if (const char *v = std::getenv(p.name); v && *v) {
            // Relies on TALMORA_CONSOLE having been read above.
            if (r.back_end != back_headless) {
                std::fprintf(stderr, "%s is for the headless console (TALMORA_CONSOLE=headless)\n", p.name);
                return -1;
            }
            // Script and dump buffers are both 512 bytes, so one size serves for both: 511
            // characters and the NUL.
            if (std::strlen(v) >= sizeof r.script) {
                std::fprintf(stderr, "%s: the path is too long\n", p.name);
                return -1;
            }
            std::strcpy(p.into, v);
        }
    if (const char *v = std::getenv("TALMORA_CLIPBOARD"); v && *v) {
        if (std::strlen(v) >= sizeof r.clipboard) {
            std::fprintf(stderr, "TALMORA_CLIPBOARD: the path is too long\n");
            return -1;
        }
        std::strcpy(r.clipboard, v);
    }
    if (r.back_end == back_headless && *r.script && access(r.script, R_OK) != 0) {
        std::fprintf(stderr, "TALMORA_KEYS=%s: the key script cannot be read\n", r.script);
        return -1;
    }
    return 0;
}

static void final_dump()
{
    if (rec().back_end == back_headless) headless_dump("exit");
}

void init_process()
{
    if (rec().back_end == back_headless) {
        // Only the program that made the machine writes the exit dump; others sharing the record
        // don't add their own.
        if (top_program_flag) std::atexit(final_dump);
        return;
    }
    presenter_start();
}

int64_t now_ms()
{
    if (rec().back_end == back_headless) return rec().virtual_ms;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void sleep_ms(unsigned ms)
{
    if (rec().back_end == back_headless) {
        // Nothing waits here: the virtual clock just moves on, and now_ms and the tick count
        // follow it.
        rec().virtual_ms += ms;
        return;
    }
    // Pending screen changes go out first, so they are visible during the pause.
    present();
    struct timespec ts = {time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // An interrupted sleep writes the time left back into ts, so the loop sleeps only the rest.
    // 1500 ms starts as 1 s and 500000000 ns.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {}
}

} // namespace console

namespace bios {

void init_console_record() { console::init_record(); }
int read_console_settings() { return console::read_settings(); }
void start_console() { console::init_process(); }
void after_child() { console::after_child(); }

void echo_break(bool terminal_showed_it)
{
    const char *text = terminal_showed_it ? "\r\n" : "^C\r\n";
    const auto *bytes = reinterpret_cast<const uint8_t *>(text);
    // Must match the length of the text chosen above.
    size_t n = terminal_showed_it ? 2 : 4;
    if (console::rec().back_end == console::back_headless || isatty(1)) {
        console::console_write(1, bytes, n);
        return;
    }
    while (n) {
        ssize_t w = ::write(1, bytes, n);
        // An interrupted write is tried again, a partial one continues from where it stopped, and
        // any other failure gives up silently.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        bytes += w;
        n -= size_t(w);
    }
}

} // namespace bios
