// A parent and child for the EXEC tests. Commands, run left to right:
//   run PATH [WORD...]   EXEC PATH with the words as its tail; prints the result and 4Dh
//   env PATH [WORD...]   the same with an environment block of its own (A=1, B=two words)
//   cd DIR               changes the DOS directory
//   cwd                  prints the current drive and directory
//   setdate Y M D        sets the DOS date
//   date                 prints the DOS date
//   exit N               ends with code N
//   wait                 prints its pid and waits for a signal
//   break                installs an int 23h handler that asks to end the program
//   count                installs an int 23h handler that counts and goes on
//   tell                 installs an int 23h handler that counts, prints "BREAK n" and goes on
//   read                 prints "READ>", reads a line with 0Ah and prints it with the break count
//   prompt               prints "Your choice: " through the C runtime without a line end
//                        or flush, reads a line from its standard input, prints "CHOICE [line]"
//   hread                prints "HREAD>", reads handle 0 with 3Fh and prints it with the break count
//   keys N               reads N keys with int 16h and N characters with 07h, prints them
//   ctrlbreak            prints the BIOS Ctrl-Break flag (40:71h bit 7)
//   cursor TEXT          prints TEXT with 09h, then the BIOS cursor column
//   direct               takes characters with 06h while there are any, prints them
//   echo1 N              reads N characters with 01h
//   screen               prints the screen size from the BIOS data area
//   hog                  takes every free block of conventional memory
//   abort PATH           installs an int 24h handler that answers Abort, then opens PATH
//   leave KB             takes conventional memory until KB are left free in the largest block
//   link L               links (1) or unlinks (0) the upper memory blocks
//   strategy S           sets the allocation strategy (hex)
//   xmsput TEXT          stores TEXT in a new extended memory block, prints its handle
//   xmsget H N           prints the first N bytes of extended memory block H
//   emsput TEXT          stores TEXT in a new one-page EMS handle through int 67h, prints the handle
//   emsget H N           prints the first N bytes of page 0 of EMS handle H (int 67h 57h)
//   emsfree H            releases EMS handle H (int 67h 45h)
//   emspages             prints the free and total EMS pages (int 67h 42h)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/ems.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"
#include "talmora/xms.h"

static int breaks = 0;

static void count_break(dos::regs &r)
{
    breaks++;
    r.flags &= uint16_t(~1u);
}

static void tell_break(dos::regs &r)
{
    count_break(r);
    std::printf("BREAK %d\n", breaks);
}

static void end_on_break(dos::regs &r) { r.flags |= 1; }

static void abort_on_critical(dos::regs &r) { r.ax = uint16_t((r.ax & 0xFF00) | 2); }

static dos::regs int67(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0, uint16_t ds = 0, uint16_t si = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.dx = dx;
    r.ds = ds;
    r.si = si;
    if (!machine::call_interrupt(0x67, r)) r.ax = 0xFFFF; // nothing answers
    return r;
}

// One 57h move between conventional memory at seg:0 and page 0 of handle h, through a record in conventional memory.
static uint8_t ems_transfer(uint16_t h, uint16_t seg, uint32_t n, bool to_ems)
{
    uint16_t rec, largest;
    if (dos::alloc(2, rec, largest) != 0) return 0xFF;
    ems::region conv{ems::conventional, 0, 0, seg}, page{ems::expanded, h, 0, 0};
    ems::move_record m{n, to_ems ? conv : page, to_ems ? page : conv};
    mem::write_bytes(mem::make_far(rec, 0), &m, sizeof m);
    uint8_t e = uint8_t(int67(0x5700, 0, 0, rec, 0).ax >> 8);
    dos::free(rec);
    return e;
}

// Runs PATH with the rest of argv as the tail; with own_env, a block of our own.
static int run(int argc, char **argv, int &i, bool own_env)
{
    const char *path = argv[i++];
    std::string tail;
    while (i < argc && std::strcmp(argv[i], "--") != 0) tail += std::string(" ") + argv[i++];
    if (i < argc) i++; // the "--" that ends the words
    // The tail goes into our own PSP at 80h, as a shell passes it.
    uint16_t psp = dos::get_psp(), largest;
    uint8_t buf[128] = {};
    buf[0] = uint8_t(tail.size() > 126 ? 126 : tail.size());
    std::memcpy(buf + 1, tail.data(), buf[0]);
    buf[1 + buf[0]] = '\r';
    mem::write_bytes(psp::tail_record(psp), buf, sizeof buf);
    dos::exec_block b = {};
    b.tail = psp::tail_record(psp);
    uint16_t env = 0;
    if (own_env) {
        static const char block[] = "A=1\0B=two words\0TALMORA_MACHINE_FD=0\0TALMORA_UMB=bad\0";
        if (dos::alloc(uint16_t((sizeof block + 15) / 16), env, largest) != 0) return 8;
        mem::write_bytes(mem::make_far(env, 0), block, sizeof block);
        b.env_seg = env;
    }
    dos::err e = dos::exec(path, b);
    uint16_t rc = dos::get_return_code();
    std::printf("EXEC %u TYPE %u CODE %u AGAIN %04X\n", e, rc >> 8, rc & 0xFF, dos::get_return_code());
    std::printf("PSP %04X\n", dos::get_psp());
    if (env) dos::free(env);
    return 0;
}

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    for (int i = 1; i < argc;) {
        std::string cmd = argv[i++];
        if ((cmd == "run" || cmd == "env") && i < argc) {
            if (int rc = run(argc, argv, i, cmd == "env")) return rc;
        } else if (cmd == "cd" && i < argc) {
            std::printf("CD %u\n", dos::chdir(argv[i++]));
        } else if (cmd == "cwd") {
            std::string dir;
            uint8_t d = dos::get_drive();
            dos::get_cwd(0, dir);
            std::printf("CWD %c:\\%s\n", 'A' + d, dir.c_str());
        } else if (cmd == "setdate" && i + 2 < argc) {
            int y = std::atoi(argv[i]), m = std::atoi(argv[i + 1]), d = std::atoi(argv[i + 2]);
            i += 3;
            std::printf("SETDATE %u\n", dos::set_date(uint16_t(y), uint8_t(m), uint8_t(d)));
        } else if (cmd == "date") {
            uint16_t y;
            uint8_t m, d, w;
            dos::get_date(y, m, d, w);
            std::printf("DATE %04u-%02u-%02u %u\n", y, m, d, w);
        } else if (cmd == "exit" && i < argc) {
            dos::terminate(uint8_t(std::atoi(argv[i++])));
        } else if (cmd == "wait") {
            std::printf("PID %d\n", int(getpid()));
            // Polls rather than pauses, so a signal that comes before the wait is not lost.
            for (int seen = 0;;) {
                usleep(10000);
                machine::poll_break();
                for (; seen < breaks; seen++) std::printf("BREAKS %d\n", seen + 1);
            }
        } else if (cmd == "break") {
            dos::set_vector_native(0x23, end_on_break);
        } else if (cmd == "count") {
            dos::set_vector_native(0x23, count_break);
        } else if (cmd == "tell") {
            dos::set_vector_native(0x23, tell_break);
        } else if (cmd == "prompt") {
            char line[64] = {};
            crt::printf("Your choice: ");
            if (!crt::fgets(line, sizeof line, crt::c_stdin)) line[0] = 0;
            line[std::strcspn(line, "\n")] = 0;
            crt::printf("CHOICE [%s]\n", line);
            crt::fflush(crt::c_stdout);
        } else if (cmd == "hread") {
            char buf[64];
            uint16_t got = 0;
            std::printf("HREAD>");
            dos::err e = dos::read(0, buf, sizeof buf, got);
            while (got && (buf[got - 1] == '\r' || buf[got - 1] == '\n')) got--;
            std::printf("HLINE %u [%.*s] BREAKS %d\n", e, int(got), buf, breaks);
        } else if (cmd == "read") {
            uint8_t buf[2 + 20] = {20};
            std::printf("READ>");
            dos::buffered_input(buf);
            std::printf("\nLINE %u [%.*s] CR %d BREAKS %d\n", buf[1], buf[1], buf + 2, buf[2 + buf[1]] == '\r', breaks);
        } else if (cmd == "link" && i < argc) {
            std::printf("LINK %u\n", dos::set_umb_link(uint8_t(std::atoi(argv[i++]))));
        } else if (cmd == "strategy" && i < argc) {
            std::printf("STRATEGY %u\n", dos::set_strategy(uint16_t(std::strtoul(argv[i++], nullptr, 16))));
        } else if (cmd == "keys" && i < argc) {
            int n = std::atoi(argv[i++]);
            std::printf("READY\n");
            for (int k = 0; k < n; k++) std::printf("KEY %04X\n", bios::read_key());
            for (int k = 0; k < n; k++) std::printf("CHAR %02X\n", dos::read_char_raw());
        } else if (cmd == "ctrlbreak") {
            std::printf("CTRLBREAK %u\n", (bios::data().break_flag & bios::break_pressed) ? 1 : 0);
        } else if (cmd == "cursor" && i < argc) {
            std::string text = std::string(argv[i++]) + "$";
            dos::put_string(text.c_str());
            unsigned col = bios::cursor_column();
            std::printf("\nCOL %u\n", col);
        } else if (cmd == "direct") {
            uint8_t c;
            std::string got;
            while (dos::direct_console_input(c)) got += char(c);
            std::printf("DIRECT [%s]\n", got.c_str());
        } else if (cmd == "echo1" && i < argc) {
            int n = std::atoi(argv[i++]);
            std::string got;
            for (int k = 0; k < n; k++) got += char(dos::read_char_echo());
            std::printf("\nECHO1 [%s]\n", got.c_str());
        } else if (cmd == "screen") {
            std::printf("SCREEN %ux%u\n", bios::columns(), bios::rows());
        } else if (cmd == "abort" && i < argc) {
            dos::set_vector_native(0x24, abort_on_critical);
            uint16_t h;
            std::printf("OPEN %u\n", dos::open(argv[i++], 0, h));
        } else if (cmd == "leave" && i < argc) {
            uint16_t keep = uint16_t(std::atoi(argv[i++]) * 64), seg, largest;
            if (dos::alloc(0xFFFF, seg, largest) == 8 && largest > keep)
                dos::alloc(uint16_t(largest - keep), seg, largest);
        } else if (cmd == "hog") {
            uint16_t seg, largest;
            while (dos::alloc(0xFFFF, seg, largest) == 8 && largest && dos::alloc(largest, seg, largest) == 0) {}
        } else if (cmd == "xmsput" && i < argc) {
            std::string text = argv[i++];
            text.resize((text.size() + 1) & ~size_t(1));
            uint16_t h = 0, seg, largest;
            uint8_t e = xms::alloc(1, h);
            if (!e && dos::alloc(uint16_t((text.size() + 15) / 16), seg, largest) == 0) {
                mem::write_bytes(mem::make_far(seg, 0), text.data(), text.size());
                e = xms::move({uint32_t(text.size()), 0, uint32_t(seg) << 16, h, 0});
                dos::free(seg);
            }
            std::printf("XMSPUT %02X %u\n", e, h);
        } else if (cmd == "xmsget" && i + 1 < argc) {
            uint16_t h = uint16_t(std::atoi(argv[i])), n = uint16_t(std::atoi(argv[i + 1])), seg, largest;
            i += 2;
            if (dos::alloc(uint16_t((n + 15) / 16), seg, largest) != 0) return 8;
            uint8_t e = xms::move({uint32_t((n + 1) & ~1u), h, 0, 0, uint32_t(seg) << 16});
            std::string text(reinterpret_cast<const char *>(mem::at(mem::make_far(seg, 0), n)), n);
            std::printf("XMSGET %02X [%s]\n", e, text.c_str());
            dos::free(seg);
        } else if (cmd == "emsput" && i < argc) {
            std::string text = argv[i++];
            dos::regs r = int67(0x4300, 1);
            uint8_t e = uint8_t(r.ax >> 8);
            uint16_t h = e ? 0 : r.dx, seg, largest;
            if (!e && dos::alloc(uint16_t((text.size() + 15) / 16), seg, largest) == 0) {
                mem::write_bytes(mem::make_far(seg, 0), text.data(), text.size());
                e = ems_transfer(h, seg, uint32_t(text.size()), true);
                dos::free(seg);
            }
            std::printf("EMSPUT %02X %u\n", e, h);
        } else if (cmd == "emsget" && i + 1 < argc) {
            uint16_t h = uint16_t(std::atoi(argv[i])), n = uint16_t(std::atoi(argv[i + 1])), seg, largest;
            i += 2;
            if (dos::alloc(uint16_t((n + 15) / 16), seg, largest) != 0) return 8;
            uint8_t e = ems_transfer(h, seg, n, false);
            std::string text(reinterpret_cast<const char *>(mem::at(mem::make_far(seg, 0), n)), n);
            std::printf("EMSGET %02X [%s]\n", e, e ? "" : text.c_str());
            dos::free(seg);
        } else if (cmd == "emsfree" && i < argc) {
            std::printf("EMSFREE %02X\n", int67(0x4500, 0, uint16_t(std::atoi(argv[i++]))).ax >> 8);
        } else if (cmd == "emspages") {
            dos::regs r = int67(0x4200);
            std::printf("EMSPAGES %02X %u %u\n", r.ax >> 8, r.bx, r.dx);
        } else {
            std::printf("unknown command %s\n", cmd.c_str());
            return 2;
        }
    }
    return 0;
}
