// Prints the MCB chain as DOS programs see it: from the word before the
// list of lists, one line per block, with this program's PSP before it and
// the allocation strategy and UMB link after it, and the free extended
// memory of the XMS driver (08h) last.
#include <cstdio>
#include <cstring>

#include "talmora/dos.h"
#include "talmora/list_of_lists.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"
#include "talmora/xms.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    mem::far_ptr list = dos::list_of_lists();
    uint16_t seg = lol::first_mcb(list);
    std::printf("PSP %04X\n", dos::get_psp());
    std::printf("MCB   TYPE OWNER SIZE  NAME\n");
    for (unsigned steps = 0; steps < 0x10000; steps++) {
        mcb::layout m;
        if (!mem::read_bytes(mem::make_far(seg, 0), &m, sizeof m) || (m.type != mcb::more && m.type != mcb::last)) {
            std::printf("%04X  chain damaged\n", seg);
            return 2;
        }
        uint16_t owner = m.owner, size = m.size;
        char name[mcb::name_bytes + 1] = {};
        std::memcpy(name, m.name, mcb::name_bytes);
        for (char &c : name)
            if (c && (c < 0x20 || c > 0x7E)) c = '.';
        std::printf("%04X  %c    %04X  %04X  %s\n", seg, m.type, owner, size, owner ? name : "");
        if (m.type == mcb::last) {
            std::printf("STRATEGY %04X LINK %u\n", dos::get_strategy(), dos::get_umb_link());
            uint16_t largest = 0, total = 0;
            if (xms::installed()) {
                xms::query_free(largest, total);
                std::printf("XMS FREE %u KB LARGEST %u KB\n", total, largest);
            } else {
                std::printf("XMS NONE\n");
            }
            return 0;
        }
        uint32_t next = uint32_t(seg) + size + 1;
        if (next > 0xFFFF || next <= seg) {
            std::printf("%04X  chain damaged\n", seg);
            return 2;
        }
        seg = uint16_t(next);
    }
    return 2;
}
