// DOS memory services on the MCB chain, with DOS's quirks: free neighbours
// merge while a search passes them, a failure reports the largest free
// block, and a failed grow keeps as much as it could get.
#include "mcb.h"

#include <cstring>

#include "machine_state.h"
#include "talmora/list_of_lists.h"
#include "talmora/memory.h"

namespace mcb {

using mem::make_far;

void put(uint16_t seg, uint8_t type, uint16_t owner, uint16_t size, const char *name)
{
    layout h{};
    h.type = type;
    h.owner = owner;
    h.size = size;
    if (name) std::memcpy(h.name, name, std::min<size_t>(name_bytes, std::strlen(name)));
    mem::write_bytes(make_far(seg, 0), &h, sizeof h);
}

void set_owner(uint16_t segment, uint16_t owner) { set_header_owner(header_of(segment), owner); }

static uint16_t first_mcb() { return lol::first_mcb(make_far(machine::dos_data_seg, machine::lol_offset)); }

// The MCB after seg, or 0 when seg is the last one or the chain is damaged.
// Every step moves strictly upwards, so a damaged chain cannot loop.
static bool valid_header(uint16_t seg)
{
    uint8_t t = type_of(seg);
    if (t != more && t != last) return false;
    return uint32_t(seg) + size_of(seg) + 1 <= 0xFFFF + 1u;
}

dos::err walk(std::vector<block> &out)
{
    out.clear();
    uint32_t seg = first_mcb();
    for (;;) {
        if (seg > 0xFFFF || !valid_header(uint16_t(seg))) return dos::error_arena_trashed;
        uint16_t s = uint16_t(seg);
        out.push_back(block{s, type_of(s), owner_of(s), size_of(s), name_of(s)});
        if (type_of(s) == last) return 0;
        seg = uint32_t(s) + size_of(s) + 1;
    }
}

// Joins the free blocks that follow the free block at seg into it.
static dos::err merge_following(uint16_t seg)
{
    while (type_of(seg) == more) {
        uint32_t next = uint32_t(seg) + size_of(seg) + 1;
        if (next > 0xFFFF || !valid_header(uint16_t(next))) return dos::error_arena_trashed;
        uint16_t n = uint16_t(next);
        if (owner_of(n) != owner_free) break;
        uint32_t joined = uint32_t(size_of(seg)) + size_of(n) + 1;
        if (joined > 0xFFFF) break;
        set_type(seg, type_of(n));
        set_size(seg, uint16_t(joined));
        mcb::set_type(n, 0); // the old header is gone
    }
    return 0;
}

// Cuts the block at seg to keep paragraphs; the rest becomes a free block.
static void split(uint16_t seg, uint16_t keep)
{
    uint16_t size = size_of(seg);
    if (keep >= size) return;
    uint16_t rest = uint16_t(seg + 1 + keep);
    put(rest, type_of(seg), owner_free, uint16_t(size - keep - 1), nullptr);
    set_type(seg, more);
    set_size(seg, keep);
}

namespace {
struct search {
    uint16_t want;
    int fit;            // 0 first, 1 best, 2 last
    uint16_t found = 0; // MCB segment
    uint16_t found_size = 0;
    uint16_t largest = 0;
};
}

static bool in_upper(uint16_t seg)
{
    auto &s = machine::st();
    return s.umb_count && seg > s.last_conv_mcb;
}

// Scans the chain (merging free runs) for a block in the low or the upper area.
static dos::err scan(search &q, bool upper)
{
    auto &s = machine::st();
    uint32_t seg = first_mcb();
    for (;;) {
        if (seg > 0xFFFF || !valid_header(uint16_t(seg))) return dos::error_arena_trashed;
        uint16_t m = uint16_t(seg);
        if (!upper && s.umb_count && m >= s.last_conv_mcb) return 0;
        if (owner_of(m) == owner_free) {
            if (dos::err e = merge_following(m)) return e;
            if (in_upper(m) == upper) {
                uint16_t n = size_of(m);
                if (n > q.largest) q.largest = n;
                bool take = n >= q.want && (!q.found || q.fit == 2 || (q.fit == 1 && n < q.found_size));
                if (take) {
                    q.found = m;
                    q.found_size = n;
                }
            }
        }
        if (type_of(m) == last) return 0;
        seg = uint32_t(m) + size_of(m) + 1;
    }
}

dos::err alloc_for(uint16_t owner, uint16_t paragraphs, uint16_t &segment, uint16_t &largest)
{
    auto &s = machine::st();
    int fit = s.strategy & 0x03;
    bool upper_ok = s.umb_count && s.umb_link;
    bool upper_first = upper_ok && (s.strategy & 0xC0);
    bool upper_only = upper_ok && (s.strategy & 0x40);

    search q{paragraphs, fit};
    largest = 0;
    if (upper_first) {
        if (dos::err e = scan(q, true)) return e;
    }
    if (!q.found && !upper_only) {
        search low{paragraphs, fit};
        if (dos::err e = scan(low, false)) return e;
        low.largest = std::max(low.largest, q.largest);
        q = low;
    }
    if (!q.found) {
        largest = q.largest;
        return dos::error_not_enough_memory;
    }
    uint16_t m = q.found;
    uint16_t size = size_of(m);
    uint16_t blk = m;
    if (fit == 2 && size > paragraphs) {
        // Last fit takes the high end of the block.
        blk = uint16_t(m + size - paragraphs);
        put(blk, type_of(m), owner, paragraphs, nullptr);
        set_type(m, more);
        set_size(m, uint16_t(size - paragraphs - 1));
    } else {
        split(m, paragraphs);
    }
    mcb::set_header_owner(blk, owner);
    std::string name = owner >= 0x40 ? name_of(header_of(owner)) : std::string();
    set_name(blk, name);
    segment = block_of(blk);
    largest = paragraphs;
    return 0;
}

void free_owned_by(uint16_t psp)
{
    std::vector<block> chain;
    walk(chain);
    for (const block &b : chain)
        if (b.owner == psp) set_header_owner(b.seg, owner_free);
}

} // namespace mcb

namespace dos {

using mcb::more;
using mem::make_far;

err alloc(uint16_t paragraphs, uint16_t &segment, uint16_t &largest)
{
    machine::break_check_point();
    return mcb::alloc_for(machine::st().current_psp, paragraphs, segment, largest);
}

static bool header_ok(uint16_t mseg)
{
    uint8_t t = mcb::type_of(mseg);
    return mseg != 0xFFFF && (t == mcb::more || t == mcb::last) && mem::at(make_far(mseg, 0), sizeof(mcb::layout));
}

err free(uint16_t segment)
{
    machine::break_check_point();
    uint16_t m = mcb::header_of(segment);
    if (segment == 0 || !header_ok(m)) return dos::error_invalid_block;
    mcb::set_header_owner(m, mcb::owner_free);
    return 0;
}

err resize(uint16_t segment, uint16_t paragraphs, uint16_t &largest)
{
    machine::break_check_point();
    uint16_t m = mcb::header_of(segment);
    largest = 0;
    if (segment == 0 || !header_ok(m)) return dos::error_arena_trashed;
    uint16_t size = mcb::size_of(m);
    if (paragraphs > size) {
        // Growing takes every free block that follows, even if it is not enough.
        uint8_t type = mcb::type_of(m);
        while (type == more) {
            uint32_t next = uint32_t(m) + mcb::size_of(m) + 1;
            if (next > 0xFFFF || !header_ok(uint16_t(next))) return dos::error_arena_trashed;
            uint16_t n = uint16_t(next);
            if (mcb::owner_of(n) != mcb::owner_free) break;
            uint32_t joined = uint32_t(mcb::size_of(m)) + mcb::size_of(n) + 1;
            if (joined > 0xFFFF) break;
            type = mcb::type_of(n);
            mcb::set_type(m, type);
            mcb::set_size(m, uint16_t(joined));
            mcb::set_type(n, 0);
        }
        size = mcb::size_of(m);
        if (paragraphs > size) {
            largest = size;
            return dos::error_not_enough_memory;
        }
    }
    if (paragraphs < size) {
        uint16_t rest = uint16_t(m + 1 + paragraphs);
        mcb::put(rest, mcb::type_of(m), mcb::owner_free, uint16_t(size - paragraphs - 1), nullptr);
        mcb::set_type(m, more);
        mcb::set_size(m, paragraphs);
    }
    mcb::set_header_owner(m, machine::st().current_psp);
    largest = paragraphs;
    return 0;
}

uint16_t get_strategy() { return machine::st().strategy; }

err set_strategy(uint16_t strategy)
{
    // DOS 5+ accepts a fit of 0-2 with at most one of the upper-memory bits.
    if ((strategy & 0xFF00) || (strategy & 0x3F) > 2 || (strategy & 0xC0) == 0xC0) return dos::error_invalid_function;
    machine::st().strategy = strategy;
    return 0;
}

uint8_t get_umb_link() { return machine::st().umb_link; }

err set_umb_link(uint8_t linked)
{
    auto &s = machine::st();
    if (!s.umb_count || linked > 1) return dos::error_invalid_function;
    uint16_t sc = s.last_conv_mcb;
    if (!header_ok(sc) || mcb::owner_of(sc) != mcb::owner_system) return dos::error_arena_trashed;
    mcb::set_type(sc, linked ? mcb::more : mcb::last);
    s.umb_link = linked;
    return 0;
}

mem::far_ptr list_of_lists() { return make_far(machine::dos_data_seg, machine::lol_offset); }

uint16_t get_psp() { return machine::st().current_psp; }

void set_psp(uint16_t segment) { machine::st().current_psp = segment; }

} // namespace dos
