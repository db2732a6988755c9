// The context store's view of the environment routines.
#include "context_env.h"

#include <cstring>

#include "environment.h"
#include "memory_blocks.h"
#include "talmora/memory.h"

int context_env_for_each(uint16_t segment, context_walk callback, void *arg)
{
    uint32_t size = block_bytes(segment);
    const uint8_t *p = mem::at(mem::make_far(segment, 0), size);
    if (!segment || !p) return 0;
    uint32_t at = 0;
    while (at < size && p[at]) {
        uint32_t end = at;
        while (end < size && p[end]) end++;
        if (end >= size) return 0; // an unterminated string ends the walk
        int r = callback(arg, segment, uint16_t(at));
        if (r) return r;
        // the callback may have rewritten the string in place, never its length
        at = end + 1;
    }
    return 0;
}

int context_env_set(uint16_t segment, const char *key, const char *value)
{
    if (!segment) return 4;
    return env_set(segment, key, value);
}

uint32_t context_env_free_bytes(uint16_t segment) { return segment ? env_free_bytes(segment) : 0; }

uint16_t context_env_alloc(uint32_t bytes, uint16_t mode)
{
    uint32_t paragraphs = bytes_to_paragraphs(bytes);
    if (!paragraphs || paragraphs > 0x1000) return 0;
    uint16_t segment = block_alloc_tagged(uint16_t(paragraphs), mode);
    uint8_t *p = segment ? mem::at(mem::make_far(segment, 0), paragraphs * 16) : nullptr;
    if (!p) return segment;
    std::memset(p, 0, paragraphs * 16); // no strings, no trailing strings
    return segment;
}
