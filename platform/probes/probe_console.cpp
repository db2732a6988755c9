// A program for the console tests. Commands, run left to right:
//   glyphs   draws the 256 glyphs (rows 0-15, columns 0-15) and the 16 x 8
//            colour pairs (rows 0-7 from column 20) straight into video
//            memory, "GLYPHS READY" on row 17, and waits for a key
//   draw     the same without waiting
//   keys     reads keys with int 16h 10h until Esc, printing "KEY xxxx" for each on CON
//   mouse    resets the mouse and reports "MOUSE buttons column row" on every change
//            (and "KEY xxxx" for keys) until Esc, releasing the time slice while idle
//   beep     sounds the speaker (tone 10 for 9 ms) through the timer and port 61h
//   wait     waits for one key with int 16h 00h
//   where    prints "AT row column" of the BIOS cursor as it found it
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

static dos::regs call(uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine::call_interrupt(n, r);
    return r;
}

// Text to the console device (CON), wherever standard output goes.
static void say(const std::string &text)
{
    static uint16_t con = 0xFFFF;
    if (con == 0xFFFF && dos::open("CON", 1, con) != 0) con = 1;
    std::string line = text + "\r\n";
    uint16_t done;
    dos::write(con, line.data(), uint16_t(line.size()), done);
}

static void draw_glyphs()
{
    const bios::data_area &d = bios::data();
    auto *screen = reinterpret_cast<bios::cell *>(mem::at(mem::make_far(bios::screen_seg(d), 0), 0x8000));
    const unsigned cols = d.columns;
    for (unsigned c = 0; c < 256; c++) screen[(c / 16) * cols + c % 16] = bios::cell{uint8_t(c), 0x07};
    for (unsigned bg = 0; bg < 8; bg++)
        for (unsigned fg = 0; fg < 16; fg++)
            screen[bg * cols + 20 + fg * 2] = bios::cell{uint8_t('a' + fg), uint8_t(bg << 4 | fg)};
    const char ready[] = "GLYPHS READY";
    for (unsigned i = 0; ready[i]; i++) screen[17 * cols + i] = bios::cell{uint8_t(ready[i]), 0x0F};
    call(0x10, 0x0100, 0, 0x2000); // no cursor
}

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    for (int i = 1; i < argc; i++) {
        std::string cmd = argv[i];
        char line[64];
        if (cmd == "glyphs" || cmd == "draw") {
            draw_glyphs();
            if (cmd == "glyphs") call(0x16, 0x0000);
        } else if (cmd == "where") {
            std::snprintf(line, sizeof line, "AT %u %u", bios::cursor_row(), bios::cursor_column());
            say(line);
        } else if (cmd == "wait") {
            call(0x16, 0x0000);
        } else if (cmd == "keys") {
            for (;;) {
                uint16_t key = call(0x16, 0x1000).ax;
                std::snprintf(line, sizeof line, "KEY %04X", key);
                say(line);
                if (key == 0x011B) break;
            }
        } else if (cmd == "mouse") {
            if (call(0x33, 0x0000).ax != 0xFFFF) say("NO MOUSE");
            call(0x33, 0x0001);
            unsigned last_b = 0xFFFF, last_x = 0, last_y = 0;
            for (;;) {
                dos::regs k = call(0x16, 0x1100);
                if (!(k.flags & 0x40)) {
                    uint16_t key = call(0x16, 0x1000).ax;
                    std::snprintf(line, sizeof line, "KEY %04X", key);
                    say(line);
                    if (key == 0x011B) break;
                    continue;
                }
                dos::regs m = call(0x33, 0x0003);
                if (m.bx != last_b || m.cx != last_x || m.dx != last_y) {
                    last_b = m.bx;
                    last_x = m.cx;
                    last_y = m.dx;
                    std::snprintf(line, sizeof line, "MOUSE %u %u %u", m.bx, m.cx / 8, m.dx / 8);
                    say(line);
                    continue;
                }
                call(0x2F, 0x1680);
            }
        } else if (cmd == "beep") {
            bios::port_out(0x43, 0xB6);
            bios::port_out(0x42, 0);
            bios::port_out(0x42, 10);
            bios::port_out(0x61, 0x4F);
            bios::delay_ms(9);
            bios::port_out(0x61, 0x4D);
        } else {
            std::fprintf(stderr, "unknown command %s\n", cmd.c_str());
            return 2;
        }
    }
    return 0;
}
