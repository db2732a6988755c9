// The machine: what one DOS system keeps system-wide, shared by every program
// started from the first one (see platform/README.md for the settings).
#pragma once
#include <cstdint>
#include <string>

namespace machine {

// Every program's main calls this first, with its host argv: attaches to the
// machine inherited from the parent program or makes a fresh one from the
// TALMORA_* settings, then sets this process up (PSP, environment block,
// handles 0-4, vectors). Returns 0, or prints the reason and returns -1.
int start(int argc, char **argv);

// This program's exact DOS command tail (the bytes after the length byte at
// PSP:80h, without the CR).
std::string command_tail();

// The DOS path this program was started as (the string behind its environment block).
std::string program_name();

// The PSP segment of this program.
uint16_t psp();

// A permanent program that cannot go on: prints text and ends with exit code 255.
[[noreturn]] void halt(const char *text);

} // namespace machine

namespace dos {
struct regs;
}

namespace machine {

// The machine's clock (what DATE and TIME show), as a host time_t in local
// time conventions: host time plus the machine's offset, or the fixed clock.
long long clock_now();

// Raises interrupt n in this program: calls the handler its vector leads to
// (a native handler of this program, or the machine's default). Returns
// false when no handler answers; r carries the registers both ways.
bool call_interrupt(uint8_t n, dos::regs &r);

// Runs int 23h now if Ctrl-C or Ctrl-Break (SIGINT, SIGQUIT) arrived since
// the last check, as DOS does at its check points; the character services
// call it, and so can any loop that should be interruptible.
void poll_break();

// Raw storage inside the shared machine for the file-system state (drive
// table, current drive and per-drive directories). Before start() it is a
// process-local buffer, so the file code works without a machine in tests.
constexpr unsigned fs_area_size = 64 * 1024;
uint8_t *fs_area();

// The same for the console's shared record (back end, palette, mouse, the
// key script's position, the virtual clock).
constexpr unsigned console_area_size = 4096;
uint8_t *console_area();

} // namespace machine
