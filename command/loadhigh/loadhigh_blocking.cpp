// Taking the free memory where the program must not go: every free block
// outside the chosen upper regions (LOADHIGH), or below 64 KB (LOADFIX).
// Each block taken is on the blocked list before anything is checked, so
// it is given back whatever happens.
#include "loadhigh.h"
#include "talmora/dos.h"
#include "talmora/mcb_record.h"

namespace {

constexpr uint16_t first_fit_low = 0x00, first_fit_upper_only = 0x40, first_fit_upper_first = 0x80;
constexpr uint16_t whole_memory = 0xFFFF;
constexpr uint16_t loadfix_floor = 0x1000; // 64 KB

// Takes the free block at MCB seg whole: its segment, or 0. First fit
// returns it, as every free block before it in its area is taken already;
// the machine's first fit keeps to one area (conventional or upper).
uint16_t take_whole(uint16_t seg, bool upper, int &error)
{
    dos::set_strategy(upper ? first_fit_upper_only : first_fit_low);
    uint16_t got = 0, largest = 0;
    if (dos::alloc(mcb::size_of(seg), got, largest) != 0) {
        error = loadhigh_chain_corrupt;
        return 0;
    }
    loadhigh.blocked.push_back(got);
    if (got != mcb::block_of(seg)) error = loadhigh_chain_corrupt;
    return got;
}

// The free blocks of one region (free 'Z' blocks included: the last
// region's free end would stay open to the program otherwise).
int block_region(const umb_region &region, bool upper, std::vector<uint16_t> &released)
{
    std::vector<uint16_t> tentative; // too small, blocked until a big one turns up
    bool found = false;
    uint32_t seg = region.first;
    for (unsigned steps = 0; steps < 0x10000 && seg <= region.last; steps++) {
        uint16_t m = uint16_t(seg);
        uint8_t type = mcb::type_of(m);
        if (type != mcb::more && type != mcb::last) return loadhigh_chain_corrupt;
        uint16_t size = mcb::size_of(m);
        if (mcb::owner_of(m) == mcb::owner_free && size) {
            int error = 0;
            uint16_t got = take_whole(m, upper, error);
            if (error) return error;
            bool release = false;
            if (!region.selected) {
                release = false;
            } else if (region.minimum == 0xFFFF) {
                release = true;
            } else if (!loadhigh.shrink) {
                if (found || size >= region.minimum) {
                    if (!found) released.insert(released.end(), tentative.begin(), tentative.end());
                    found = true;
                    release = true;
                } else {
                    tentative.push_back(got);
                }
            } else if (!found && size >= region.minimum) {
                found = true;
                uint16_t largest = 0;
                dos::resize(got, region.minimum, largest);
                release = true;
            }
            if (release) released.push_back(got);
        }
        if (type == mcb::last) break;
        seg = mcb::next_of(m);
    }
    return loadhigh_ok;
}

} // namespace

int umb_block_others()
{
    dos::set_umb_link(1);
    // a request that cannot be met merges the free neighbours on its way
    uint16_t got = 0, largest = 0;
    dos::set_strategy(first_fit_upper_first);
    dos::alloc(whole_memory, got, largest);
    std::vector<uint16_t> released;
    for (size_t r = 0; r < loadhigh.regions.size(); r++) {
        if (int e = block_region(loadhigh.regions[r], r > 0, released)) return e;
    }
    for (uint16_t seg : released) {
        for (uint16_t &b : loadhigh.blocked)
            if (b == seg) b = 0;
        dos::free(seg);
    }
    dos::set_strategy(loadhigh.high_first ? first_fit_upper_first : first_fit_low);
    return loadhigh_ok;
}

int loadfix_block_low()
{
    uint16_t strategy = dos::get_strategy();
    dos::set_strategy(first_fit_low);
    // each pass takes at least a paragraph below 64 KB, so the loop ends
    for (;;) {
        uint16_t got = 0, largest = 0;
        if (dos::alloc(1, got, largest) != 0) break; // nothing left at all
        if (got >= loadfix_floor) {
            dos::free(got);
            break;
        }
        loadhigh.blocked.push_back(got);
        dos::resize(got, uint16_t(loadfix_floor - got), largest); // as far as it grows
    }
    dos::set_strategy(strategy);
    return loadhigh_ok;
}
