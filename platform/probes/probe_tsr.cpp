// Stays resident (31h) keeping N paragraphs (hex, default 20h) and one
// extra block of M paragraphs (hex, default 0) that it allocates first.
#include <cstdio>
#include <cstdlib>

#include "talmora/dos.h"
#include "talmora/machine.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    unsigned keep = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 16)) : 0x20;
    unsigned extra = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 16)) : 0;
    if (extra) {
        uint16_t seg, largest;
        if (dos::alloc(uint16_t(extra), seg, largest) != 0) {
            std::printf("no memory for %X paragraphs\n", extra);
            return 8;
        }
    }
    std::printf("resident %04X\n", dos::get_psp());
    std::fflush(stdout);
    dos::keep_resident(0, uint16_t(keep));
}
