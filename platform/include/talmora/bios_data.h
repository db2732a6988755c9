// The BIOS data area (segment 0040h) and the text video records: how the
// machine's memory holds them. Every reader of these fields goes through
// this description.
#pragma once
#include <cstddef>
#include <cstdint>

#include "talmora/memory.h"

namespace bios {

constexpr uint16_t data_seg = 0x0040;

#pragma pack(push, 1)
struct data_area {
    uint16_t com_ports[4];     // 00h
    uint16_t lpt_ports[3];     // 08h
    uint16_t ebda_seg;         // 0Eh
    uint16_t equipment;        // 10h
    uint8_t reserved_12;       // 12h
    uint16_t memory_kb;        // 13h conventional memory in KB (int 12h)
    uint8_t reserved_15[2];    // 15h
    uint8_t shift_flags;       // 17h shift_* bits
    uint8_t shift_flags2;      // 18h keys held
    uint8_t alt_keypad;        // 19h
    uint16_t key_head;         // 1Ah keyboard buffer head (offset in 0040h)
    uint16_t key_tail;         // 1Ch
    uint16_t key_buffer[16];   // 1Eh
    uint8_t floppy[11];        // 3Eh
    uint8_t video_mode;        // 49h
    uint16_t columns;          // 4Ah
    uint16_t page_size;        // 4Ch bytes of one page
    uint16_t page_offset;      // 4Eh offset of the active page
    uint16_t cursor[8];        // 50h per page: column low, row high
    uint16_t cursor_shape;     // 60h start line high, end line low
    uint8_t active_page;       // 62h
    uint16_t crtc_port;        // 63h crtc_colour or crtc_mono
    uint8_t mode_select;       // 65h
    uint8_t cga_palette;       // 66h
    uint8_t reserved_67[5];    // 67h
    uint32_t ticks;            // 6Ch timer ticks since midnight
    uint8_t midnight;          // 70h midnight passed (cleared by int 1Ah)
    uint8_t break_flag;        // 71h break_pressed
    uint8_t reserved_72[0x12]; // 72h
    uint8_t last_row;          // 84h rows - 1
    uint16_t char_height;      // 85h scan lines per character
    uint8_t ega_control;       // 87h ega_kept_memory
    uint8_t ega_switches;      // 88h
    uint8_t vga_flags;         // 89h
};
#pragma pack(pop)

static_assert(offsetof(data_area, memory_kb) == 0x13);
static_assert(offsetof(data_area, shift_flags) == 0x17);
static_assert(offsetof(data_area, key_head) == 0x1A);
static_assert(offsetof(data_area, video_mode) == 0x49);
static_assert(offsetof(data_area, columns) == 0x4A);
static_assert(offsetof(data_area, cursor) == 0x50);
static_assert(offsetof(data_area, cursor_shape) == 0x60);
static_assert(offsetof(data_area, active_page) == 0x62);
static_assert(offsetof(data_area, crtc_port) == 0x63);
static_assert(offsetof(data_area, ticks) == 0x6C);
static_assert(offsetof(data_area, break_flag) == 0x71);
static_assert(offsetof(data_area, last_row) == 0x84);
static_assert(offsetof(data_area, ega_control) == 0x87);

// The data area in the machine's memory image (always inside it).
data_area &data();

// 17h
constexpr uint8_t shift_right = 0x01, shift_left = 0x02, shift_ctrl = 0x04, shift_alt = 0x08, shift_scroll = 0x10,
                  shift_num = 0x20, shift_caps = 0x40, shift_insert = 0x80;
// 71h bit 7: Ctrl-Break was pressed.
constexpr uint8_t break_pressed = 0x80;
// 87h bit 7: the last mode set kept video memory.
constexpr uint8_t ega_kept_memory = 0x80;
// 63h
constexpr uint16_t crtc_colour = 0x3D4, crtc_mono = 0x3B4;

// Video modes the machine knows: colour and mono 80-column text; bit 7 of
// a mode number asks a mode set to keep video memory.
constexpr uint8_t mode_colour_text = 0x03, mode_mono_text = 0x07, mode_keep_memory = 0x80;

// Text video memory: cells of character and attribute, row after row.
constexpr uint16_t colour_text_seg = 0xB800, mono_text_seg = 0xB000;
constexpr unsigned text_memory_bytes = 0x8000; // what one adapter's text memory holds

struct cell {
    uint8_t ch;
    uint8_t attr;
};
static_assert(sizeof(cell) == 2);

// Cursor shapes (60h, int 10h 01h): bit 5 of the start line hides the cursor.
constexpr uint16_t cursor_underline = 0x0607, cursor_block = 0x0107, cursor_hidden = 0x2000;
constexpr uint8_t cursor_off_bit = 0x20;

// Attribute bits: foreground low nibble, background bits 4-6, bit 7 blink
// (or bright background once int 10h 1003h asked for it).
constexpr uint8_t attr_blink = 0x80;
constexpr uint8_t attr_normal = 0x07;

// The segment of the text screen, from the CRTC port at 63h.
inline uint16_t screen_seg(const data_area &d)
{
    return (d.crtc_port & 0x0FF0) == (crtc_mono & 0x0FF0) ? mono_text_seg : colour_text_seg;
}

} // namespace bios
