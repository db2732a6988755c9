// Reading an environment block's parts and writing them back, always within
// the size its MCB gives.
#include "env_layout.h"

#include <cstring>

#include "environment.h"
#include "memory_blocks.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

constexpr uint32_t max_env_size = 0xFFFF;

// Offset behind the NUL of the string at offset, or 0 when it runs off the block.
uint32_t string_end(const uint8_t *p, uint32_t size, uint32_t offset)
{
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
    if (p[0] == 0) {
        // No variables: DOS keeps a second NUL before the count; a block
        // written with the count right behind the first one is read too.
        i = view.size > 1 && p[1] == 0 ? 1 : 0;
    } else {
        while (i < view.size && p[i]) {
            i = string_end(p, view.size, i);
            if (!i || i >= view.size) return false;
        }
        view.vars_end = i;
    }
    view.used = i;
    if (view.used + 3 > view.size) return false;
    view.count = uint16_t(p[i + 1] | p[i + 2] << 8);
    uint32_t at = view.used + 3;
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
    block += vars.empty() ? std::string(2, '\0') : std::string(1, '\0');
    block.append(reinterpret_cast<const char *>(view.bytes + view.used + 1), view.total - view.used - 1);
    if (block.size() > view.size) return false;
    std::memcpy(view.bytes, block.data(), block.size());
    std::memset(view.bytes + block.size(), 0, view.size - block.size());
    return true;
}

bool env_is_string_start(const env_view &view, uint32_t offset)
{
    for (uint32_t at = 0; at < view.vars_end; at = string_end(view.bytes, view.size, at))
        if (at == offset) return true;
    return false;
}
