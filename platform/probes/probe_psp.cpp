// Prints this program's PSP, parent, command tail, environment block and
// program name, read from the memory image as a DOS program would.
#include <cstdio>
#include <string>

#include "talmora/dos.h"
#include "talmora/env_block.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

// Starts the machine, then reads the PSP and the blocks it leads to from machine memory: the
// command tail behind its length byte, and the environment at the segment the PSP holds. One
// offset runs through the environment, from the variables to the string count to the program name,
// so those steps depend on their order. The last two lines print the machine's own program name
// and tail for comparison.
int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    uint16_t psp = dos::get_psp();
    std::printf("PSP %04X\n", psp);
    std::printf("PARENT %04X\n", psp::parent(psp));
    uint8_t len = psp::tail_length(psp);
    std::string tail;
    // The length byte can be as high as 255, so the second bound ends the walk near the tail
    // area's limit.
    for (unsigned i = 0; i < len && i <= psp::tail_max; i++)
        tail += char(mem::peek8(mem::make_far(psp, uint16_t(psp::tail_at + i))));
    std::printf("TAIL [%s]\n", tail.c_str());
    std::printf("CR %s\n", mem::peek8(mem::make_far(psp, uint16_t(psp::tail_at + len))) == 0x0D ? "yes" : "no");
    uint16_t env = psp::env(psp);
    std::printf("ENV %04X\n", env);
    unsigned off = 0;
    // A zero where a variable would begin ends the list. For "A=1", "B=2" the inner loop eats both
    // terminators and off stops at 8.
    while (off < env_block::max_bytes && mem::peek8(mem::make_far(env, uint16_t(off)))) {
        std::string var;
        while (off < env_block::max_bytes) {
            uint8_t c = mem::peek8(mem::make_far(env, uint16_t(off++)));
            if (!c) break;
            var += char(c);
        }
        std::printf("  %s\n", var.c_str());
    }
    off = unsigned(env_block::count_at(off));
    uint16_t count = mem::peek16(mem::make_far(env, uint16_t(off)));
    std::string name;
    for (off += env_block::count_bytes; off < env_block::max_bytes; off++) {
        uint8_t c = mem::peek8(mem::make_far(env, uint16_t(off)));
        if (!c) break;
        name += char(c);
    }
    std::printf("STRINGS %u\n", count);
    std::printf("NAME %s\n", name.c_str());
    std::printf("PROGRAM %s\n", machine::program_name().c_str());
    std::printf("ARGS [%s]\n", machine::command_tail().c_str());
    return 0;
}
