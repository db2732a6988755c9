// The context store's block put aside in the shell's memory around a program.
#include <vector>

#include "context_store.h"
#include "memory_blocks.h"
#include "talmora/memory.h"

namespace {

std::vector<uint8_t> parked;
bool is_parked = false;

} // namespace

void context_park()
{
    if (is_parked || !context_segment) return;
    uint32_t size = block_bytes(context_segment);
    const uint8_t *p = mem::at(mem::make_far(context_segment, 0), size);
    if (!p) return; // the block stays where it is
    parked.assign(p, p + size);
    block_free(context_segment);
    context_segment = 0;
    is_parked = true;
}

void context_unpark()
{
    if (!is_parked) return;
    is_parked = false;
    context_alloc(uint32_t(parked.size())); // fatal when there is no block
    mem::write_bytes(mem::make_far(context_segment, 0), parked.data(), parked.size());
    parked.clear();
    parked.shrink_to_fit();
}
