// The memory control block: the 16-byte header in front of every DOS
// memory block, one paragraph below the block's segment.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "talmora/memory.h"

namespace mcb {

#pragma pack(push, 1)
struct layout {
    uint8_t type;   // 'M', or 'Z' for the last block of the chain
    uint16_t owner; // PSP of the owner; 0 free, 8 the system
    uint16_t size;  // paragraphs of the block, header not counted
    uint8_t reserved[3];
    char name[8]; // the owner's name, NUL-padded when shorter
};
#pragma pack(pop)
static_assert(sizeof(layout) == 16);

constexpr uint16_t type_at = offsetof(layout, type);
constexpr uint16_t owner_at = offsetof(layout, owner);
constexpr uint16_t size_at = offsetof(layout, size);
constexpr uint16_t name_at = offsetof(layout, name);
constexpr unsigned name_bytes = sizeof(layout::name);
static_assert(owner_at == 1 && size_at == 3 && name_at == 8);

constexpr uint8_t more = 'M';
constexpr uint8_t last = 'Z';
constexpr uint16_t owner_free = 0;
constexpr uint16_t owner_system = 8;

// Accessors on the header at MCB segment seg (the block's segment minus 1).
inline uint8_t type_of(uint16_t seg) { return mem::peek8(mem::make_far(seg, type_at)); }
inline uint16_t owner_of(uint16_t seg) { return mem::peek16(mem::make_far(seg, owner_at)); }
inline uint16_t size_of(uint16_t seg) { return mem::peek16(mem::make_far(seg, size_at)); }
inline void set_type(uint16_t seg, uint8_t t) { mem::poke8(mem::make_far(seg, type_at), t); }
inline void set_size(uint16_t seg, uint16_t n) { mem::poke16(mem::make_far(seg, size_at), n); }
inline void set_header_owner(uint16_t seg, uint16_t owner) { mem::poke16(mem::make_far(seg, owner_at), owner); }
inline mem::far_ptr name_field(uint16_t seg) { return mem::make_far(seg, name_at); }
inline std::string name_of(uint16_t seg)
{
    char buf[name_bytes + 1] = {};
    mem::read_bytes(name_field(seg), buf, name_bytes);
    return buf;
}
inline void set_name(uint16_t seg, const std::string &name)
{
    char buf[name_bytes] = {};
    std::memcpy(buf, name.data(), std::min<size_t>(name_bytes, name.size()));
    mem::write_bytes(name_field(seg), buf, name_bytes);
}
// The MCB segment of the block at segment (its data), and the other way.
inline uint16_t header_of(uint16_t segment) { return uint16_t(segment - 1); }
inline uint16_t block_of(uint16_t seg) { return uint16_t(seg + 1); }
// The header that follows the one at seg.
inline uint32_t next_of(uint16_t seg) { return uint32_t(seg) + size_of(seg) + 1; }

} // namespace mcb
