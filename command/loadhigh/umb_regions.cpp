// The memory regions from the MCB chain: conventional memory up to the
// system block that closes it, then each upper memory region.
#include <cstring>

#include "loadhigh.h"
#include "memory_blocks.h"
#include "talmora/dos.h"
#include "talmora/mcb_record.h"

namespace {

// A DOS block whose name begins with "SC": system code, or a hole between regions.
bool is_system_code(uint16_t mcb)
{
    return mcb::owner_of(mcb) == mcb::owner_system && mcb::name_of(mcb).compare(0, 2, "SC") == 0;
}

bool is_header(uint16_t mcb)
{
    uint8_t t = mcb::type_of(mcb);
    return t == mcb::more || t == mcb::last;
}

// Region 0: from the first MCB over the 'M' blocks to the 'Z' one, with
// the UMBs unlinked. The last block's segment in last_mcb.
int scan_conventional(uint16_t &last_mcb)
{
    uint8_t link = dos::get_umb_link();
    dos::set_umb_link(0);
    uint16_t seg = mcb_first_raw();
    int result = loadhigh_chain_corrupt;
    for (unsigned steps = 0; steps < 0x10000; steps++) {
        uint8_t t = mcb::type_of(seg);
        if (t == mcb::last) {
            result = loadhigh_ok;
            break;
        }
        uint32_t next = mcb::next_of(seg);
        if (t != mcb::more || next > 0xFFFF) break;
        seg = uint16_t(next);
    }
    if (result == loadhigh_ok) {
        umb_region conventional;
        conventional.first = mcb_first_raw();
        uint32_t end = mcb::next_of(seg) - 1;
        conventional.last = is_system_code(seg) ? uint16_t(seg - 1) : uint16_t(end);
        loadhigh.regions.push_back(conventional);
        last_mcb = seg;
    }
    dos::set_umb_link(link);
    return result;
}

// The upper regions behind the last conventional block at seg, the UMBs linked.
int scan_upper(uint16_t seg)
{
    if (mcb::type_of(seg) != mcb::more) return loadhigh_ok; // no upper memory
    bool open = false;
    umb_region region;
    uint32_t marked_end = 0; // the blocks of a marked region belong to it
    for (unsigned steps = 0; steps < 0x10000; steps++) {
        uint32_t next = mcb::next_of(seg);
        if (next > 0xFFFF) return loadhigh_chain_corrupt;
        seg = uint16_t(next);
        uint8_t t = mcb::type_of(seg);
        if (t != mcb::more && t != mcb::last) return loadhigh_chain_corrupt;
        uint16_t before = uint16_t(seg - 1);
        if (seg <= marked_end) {
            if (t == mcb::last) return loadhigh_ok;
            continue;
        }
        if (t == mcb::last) {
            if (!open) {
                region = umb_region{};
                region.first = seg;
            }
            region.last = uint16_t(seg + mcb::size_of(seg));
            loadhigh.regions.push_back(region);
            return loadhigh_ok;
        }
        if (is_system_code(seg)) {
            if (open) {
                region.last = before;
                loadhigh.regions.push_back(region);
                open = false;
            }
        } else if (is_header(before) && mcb::name_of(before) == "UMB     ") {
            // a region marked by its own MCB in the paragraph before it
            if (open) {
                region.last = before;
                loadhigh.regions.push_back(region);
                open = false;
            }
            umb_region marked;
            marked.first = mcb::owner_of(before);
            marked.last = uint16_t(marked.first + mcb::size_of(before) - 1 - (mcb::type_of(before) == mcb::more));
            loadhigh.regions.push_back(marked);
            marked_end = marked.last;
        } else if (!open) {
            region = umb_region{};
            region.first = seg;
            open = true;
        }
    }
    return loadhigh_chain_corrupt;
}

} // namespace

// The UMBs are linked for the walk whatever the link was: a machine keeps
// them unlinked until a program asks, and LOADHIGH is that program.
int umb_regions_scan()
{
    loadhigh.regions.clear();
    uint16_t seg = 0;
    if (int e = scan_conventional(seg)) return e;
    uint8_t link = dos::get_umb_link();
    dos::set_umb_link(1);
    int result = scan_upper(seg);
    dos::set_umb_link(link);
    return result;
}
