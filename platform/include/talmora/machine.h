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

}  // namespace machine
