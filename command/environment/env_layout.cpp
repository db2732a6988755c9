// Reading an environment block's parts and writing them back, always within
// the size its MCB gives.
#include "env_layout.h"

#include <cstring>

#include "environment.h"
#include "memory_blocks.h"
#include "talmora/env_block.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

// Splits an environment block into its parts and puts it back together. env_view_of walks the
// variables, the count word and the trailing strings, checking each step against the block's size.
// env_vars_of, env_rewrite and env_is_string_start rely on those checks, so they need a view for
// which it returned true. A view is a snapshot: after a rewrite its offsets are stale and it must
// be read again.
constexpr uint32_t max_env_size = 0xFFFF;

// Offset behind the NUL of the string at offset, or 0 when it runs off the block.
uint32_t string_end(const uint8_t *p, uint32_t size, uint32_t offset)
{
    // The offset must not exceed size, or the subtraction wraps. A found string gives at least 1,
    // so 0 can mean failure.
    const void *nul = std::memchr(p + offset, 0, size - offset);
    return nul ? uint32_t(static_cast<const uint8_t *>(nul) - p) + 1 : 0;
}

} // namespace

uint16_t env_current() { return psp::env(machine::psp()); }

uint16_t env_segment(uint16_t segment) { return segment ? segment : env_current(); }

uint32_t env_block_size(uint16_t segment)
{
    uint16_t seg = env_segment(segment);
    if (!seg) return 0;
    uint32_t size = block_bytes(seg);
    return size > max_env_size ? max_env_size : size;
}

bool env_view_of(uint16_t segment, env_view &view)
{
    view = env_view{};
    view.segment = env_segment(segment);
    if (!view.segment) return false;
    view.size = env_block_size(view.segment);
    view.bytes = mem::at(mem::make_far(view.segment, 0), view.size);
    if (!view.bytes || view.size < 3) return false;
    const uint8_t *p = view.bytes;
    uint32_t i = 0;
    // For "A=1" and "B=2" the offset goes 0, 4, 8 and stops at the empty string, so vars_end is 8.
    while (i < view.size && p[i]) {
        i = string_end(p, view.size, i);
        if (!i || i >= view.size) return false;
    }
    view.vars_end = i;
    // With no variables the block still holds one empty string before the
    // NUL that ends them.
    view.count_at = uint32_t(env_block::count_at(view.vars_end));
    view.used = view.count_at - 1;
    if (view.count_at + env_block::count_bytes > view.size) return false;
    // The count is stored low byte first.
    view.count = uint16_t(p[view.count_at] | p[view.count_at + 1] << 8);
    uint32_t at = view.count_at + env_block::count_bytes;
    for (unsigned n = 0; n < view.count; n++) {
        if (at >= view.size) return false;
        at = string_end(p, view.size, at);
        if (!at) return false;
    }
    view.total = at;
    return true;
}

std::string env_vars_of(const env_view &view)
{
    return std::string(reinterpret_cast<const char *>(view.bytes), view.vars_end);
}

bool env_rewrite(const env_view &view, const std::string &vars)
{
    std::string block = vars;
    // The second NUL for an empty list keeps the count word at offset 2, where the next
    // env_view_of looks for it.
    block += vars.empty() ? std::string(2, '\0') : std::string(1, '\0');
    // The trailing part is copied out before the block is overwritten, because it shifts when the
    // variables change length.
    block.append(reinterpret_cast<const char *>(view.bytes + view.count_at), view.total - view.count_at);
    if (block.size() > view.size) return false;
    std::memcpy(view.bytes, block.data(), block.size());
    std::memset(view.bytes + block.size(), 0, view.size - block.size());
    return true;
}

bool env_is_string_start(const env_view &view, uint32_t offset)
{
    // An offset equal to vars_end gives false, so a caller that appends must allow that case
    // itself.
    for (uint32_t at = 0; at < view.vars_end; at = string_end(view.bytes, view.size, at))
        if (at == offset) return true;
    return false;
}
