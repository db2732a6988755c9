// The program's environment block, read in the machine's memory until the
// DOS layer offers its own lookup.
#include "talmora/dos.h"
#include "talmora/env_block.h"
#include "talmora/psp.h"
#include "text.h"

const char *env_lookup(const char *name)
{
    const uint16_t segment = psp::env(dos::get_psp());
    if (!segment || !name) return nullptr;
    size_t name_length = 0;
    while (name[name_length] && name[name_length] != '%') ++name_length;
    const uint8_t *block = mem::at(mem::make_far(segment, 0), env_block::max_bytes);
    if (!block) return nullptr;
    constexpr size_t scanned = 32767;
    for (size_t at = 0; at < scanned && block[at];) {
        const char *entry = reinterpret_cast<const char *>(block + at);
        size_t length = 0;
        while (at + length < scanned && entry[length]) ++length;
        if (at + length >= scanned) break; // no end within the scan
        if (length > name_length && entry[name_length] == '=' && compare_nocase_n(name, entry, name_length) == 0)
            return entry + name_length + 1;
        at += length + 1;
    }
    return nullptr;
}
