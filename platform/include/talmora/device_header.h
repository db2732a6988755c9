// A device driver's header: the chain link, attribute word and name that
// the device chain and int 24h (BP:SI) lead to.
#pragma once
#include <cstddef>
#include <cstdint>

namespace device_header {

#pragma pack(push, 1)
struct layout {
    uint32_t next; // far pointer to the next header, FFFFFFFFh at the end
    uint16_t attr;
    uint16_t strategy;
    uint16_t interrupt;
    char name[8]; // blank-padded
};
#pragma pack(pop)
static_assert(sizeof(layout) == 18);

constexpr uint16_t next_at = offsetof(layout, next);
constexpr uint16_t attr_at = offsetof(layout, attr);
constexpr uint16_t name_at = offsetof(layout, name);
constexpr unsigned name_bytes = sizeof(layout::name);
constexpr uint32_t end_of_chain = 0xFFFFFFFF;

enum : uint16_t {
    attr_nul = 0x0004,
    attr_character = 0x8000,
};

} // namespace device_header
