// Test probe: block_alloc_tagged and mcb_walk in a program started on the
// machine. For every mode and every start state it prints
//   mode MM start SS/L seg SSSS strategy SS link L name NAME
// (the strategy and link read after the call), after a first line
// "own NAME" with the name in the program's own MCB, then "walk R count N".
#include <cstdio>
#include <cstring>

#include "memory_blocks.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

static int count_mcb(uint16_t, void *arg)
{
    ++*static_cast<int *>(arg);
    return 0;
}

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0) return 1;
    char own[9] = {};
    mem::read_bytes(mcb::name_field(mcb::header_of(dos::get_psp())), own, mcb::name_bytes);
    std::printf("own %s\n", own);
    static const uint16_t modes[] = {0x00, 0x02, 0x0F, 0x10, 0x40, 0x42, 0x4F, 0x80, 0x82, 0x90};
    static const struct {
        uint16_t strategy;
        uint8_t link;
    } starts[] = {{0x00, 0}, {0x82, 1}, {0x41, 0}};
    for (const auto &s : starts) {
        for (uint16_t mode : modes) {
            dos::set_strategy(s.strategy);
            dos::set_umb_link(s.link);
            uint8_t link_before = dos::get_umb_link(); // 1 cannot take without UMBs
            uint16_t seg = block_alloc_tagged(64, mode);
            char name[9] = {};
            if (seg && !(mode & block_largest))
                mem::read_bytes(mcb::name_field(mcb::header_of(seg)), name, mcb::name_bytes);
            std::printf("mode %02X start %02X/%u seg %04X strategy %02X link %u name %s\n", mode, s.strategy,
                        link_before, seg, dos::get_strategy(), dos::get_umb_link(), name);
            if (seg && !(mode & block_largest)) block_free(seg);
        }
    }
    int count = 0;
    int r = mcb_walk(0, count_mcb, &count);
    std::printf("walk %d count %d link %u\n", r, count, dos::get_umb_link());
    return 0;
}
