// DOS memory blocks tagged with the shell's name, and walks over the MCB chain.
#include "memory_blocks.h"

#include <optional>

#include "shell.h"
#include "talmora/dos.h"
#include "talmora/list_of_lists.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

uint8_t keep_data_low = 0;

namespace {

constexpr uint32_t image_paragraphs = mem::image_size / 16;

// The UMB link held for the length of one call, then put back.
struct umb_link_hold {
    bool changed = false;
    bool ok = true;
    umb_link_hold()
    {
        uint8_t linked = dos::get_umb_link();
        if (linked > 1)
            ok = false; // 5802h failed: take the chain as linked
        else if (!linked)
            changed = dos::set_umb_link(1) == 0;
    }
    ~umb_link_hold()
    {
        if (changed) dos::set_umb_link(0);
    }
};

void copy_shell_name(uint16_t segment)
{
    uint8_t name[mcb::name_bytes];
    if (mem::read_bytes(mcb::name_field(mcb::header_of(dos::get_psp())), name, sizeof name))
        mem::write_bytes(mcb::name_field(mcb::header_of(segment)), name, sizeof name);
}

uint16_t allocate(uint16_t request, uint16_t mode)
{
    uint16_t segment = 0, largest = 0;
    if (dos::alloc(request, segment, largest)) return (mode & block_largest) ? largest : 0;
    copy_shell_name(segment);
    return segment;
}

// The strategy DOS 5801h gets for a mode: the fit with the upper-memory bits.
uint16_t strategy_of(uint16_t mode)
{
    uint16_t fit = mode & 0x0F;
    if (mode & block_upper_first) return fit | 0x80;
    if (mode & block_upper_only) return fit | 0x40;
    return fit;
}

} // namespace

uint16_t block_alloc_tagged(uint16_t paragraphs, uint16_t mode)
{
    uint16_t request = (mode & block_largest) ? 0xFFFF : paragraphs;
    if (request == 0) return 0;
    std::optional<umb_link_hold> link;
    if (mode & (block_upper_only | block_upper_first)) {
        link.emplace();
        if (!link->ok) mode &= 0x0F | block_largest;
    }
    if ((mode & 0x0F) == block_keep_strategy) return allocate(request, mode);
    uint16_t old_strategy = dos::get_strategy();
    if (dos::set_strategy(strategy_of(mode))) return 0;
    uint16_t result = allocate(request, mode);
    dos::set_strategy(old_strategy);
    return result;
}

uint16_t block_free(uint16_t segment) { return dos::free(segment); }

int block_resize(uint16_t segment, uint16_t paragraphs)
{
    uint16_t largest;
    if (segment == 0 || dos::resize(segment, paragraphs, largest)) return 1;
    return 0;
}

uint16_t block_bytes(uint16_t segment)
{
    if (segment == 0) return 0;
    uint16_t size = mcb::size_of(mcb::header_of(segment));
    return size >= 0x1000 ? 0xFFFF : uint16_t(size * 16);
}

uint16_t mcb_first_raw() { return lol::first_mcb(dos::list_of_lists()); }

// The MCB behind mcb, or 0 when it would wrap or lie outside the image.
static uint16_t mcb_following(uint16_t mcb)
{
    uint32_t next = mcb::next_of(mcb);
    return next >= image_paragraphs || next > 0xFFFF ? 0 : uint16_t(next);
}

uint16_t mcb_next(uint16_t mcb) { return mcb::type_of(mcb) == mcb::more ? mcb_following(mcb) : 0; }

int mcb_walk(uint16_t start, mcb_callback callback, void *arg)
{
    umb_link_hold link;
    uint16_t mcb = start ? start : mcb_first_raw();
    for (;;) {
        uint8_t sig = mcb::type_of(mcb);
        if (sig != mcb::more && sig != mcb::last) return -1;
        if (int r = callback(mcb, arg)) return r;
        if (sig == mcb::last) return 0;
        // Each step moves up by at least one paragraph and stops at the top
        // of memory, so a damaged chain cannot loop.
        mcb = mcb_following(mcb);
        if (mcb == 0) return -1;
    }
}

int mcb_match_segment(uint16_t mcb, void *segment) { return mcb == *static_cast<uint16_t *>(segment); }

int mcb_is_block(uint16_t segment) { return mcb_walk(0, mcb_match_segment, &segment) > 0; }

uint32_t bytes_to_paragraphs(uint32_t bytes) { return (bytes + 15) / 16; }

int add_with_carry(uint16_t *word, uint16_t addend)
{
    uint32_t sum = uint32_t(*word) + addend;
    *word = uint16_t(sum);
    return sum > 0xFFFF ? -1 : 0;
}
