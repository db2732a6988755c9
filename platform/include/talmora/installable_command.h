// The buffer of the installable-command interface (int 2Fh AE00h asks,
// AE01h runs): the command line at DS:BX, the command's name at DS:SI.
#pragma once
#include <cstddef>
#include <cstdint>

namespace installable_command {

#pragma pack(push, 1)
struct layout {
    uint8_t line_capacity; // BX points here; FFh
    uint8_t line_length;   // without the CR
    char line[255];        // the line, then CR
    uint8_t guard;         // must stay 0: a CR here means the handler overran the line
    uint8_t name_capacity; // FFh
    uint8_t name_length;   // SI points here; 0 after AE01h: the handler ran the command
    char name[255];        // blank-padded, upper case
};
#pragma pack(pop)
static_assert(sizeof(layout) == 515);

constexpr uint16_t line_capacity_at = offsetof(layout, line_capacity);
constexpr uint16_t line_length_at = offsetof(layout, line_length);
constexpr uint16_t line_at = offsetof(layout, line);
constexpr uint16_t guard_at = offsetof(layout, guard);
constexpr uint16_t name_capacity_at = offsetof(layout, name_capacity);
constexpr uint16_t name_length_at = offsetof(layout, name_length);
constexpr uint16_t name_at = offsetof(layout, name);
constexpr uint16_t bytes = sizeof(layout);
constexpr uint16_t name_field = sizeof(layout::name);

} // namespace installable_command
