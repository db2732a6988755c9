// The application's setup block as the library reads it: the layout of the
// "cfgdos" file behind its version word, with its defaults. The
// application owns the block; the library reads it through setup, which
// points at a block of defaults until the application sets it.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct path_record {
    uint16_t flags; // path_* bits
    char mask[32];
    char archive[260]; // archive file name ("home" while the drive list is shown)
    char archive_dir[260];
    char path[260];
};
static_assert(sizeof(path_record) == 814);

struct filter_record {
    uint16_t attribute_mask;
    uint16_t latest_date, earliest_date; // DOS dates, 0: no bound
    uint32_t largest_size, smallest_size;
    char include[128], exclude[128]; // blank-separated wildcard masks
};
static_assert(sizeof(filter_record) == 270);

struct palette_tables {
    uint8_t foreground[16];
    uint8_t background[16];
    uint8_t registers[16];
};
static_assert(sizeof(palette_tables) == 48);

struct panel_words {
    uint16_t flags, first, cursor;
};

struct setup_block {
    uint16_t flags;               // 0: setup_* bits
    uint8_t confirmations;        // 2
    uint16_t system_options;      // 3: option_* bits
    uint8_t search_options;       // 5
    uint8_t viewer_options;       // 6
    uint16_t editor_options;      // 7
    uint16_t editor_ems_pages;    // 9
    uint8_t editor_slot_exponent; // 11
    uint8_t tab_size;             // 12
    uint8_t archive_options;      // 13
    uint8_t find_mode;            // 14
    uint8_t deflate_level;        // 15
    uint8_t panel_reduction;      // 16
    panel_words panel_a, panel_b; // 17, 23
    path_record path_a, path_b;   // 29, 843
    filter_record filter;         // 1657
    palette_tables palette;       // 1927
    char one_shot_file[260];      // 1975
    uint8_t list_settings[18];    // 2235
};
#pragma pack(pop)
static_assert(sizeof(setup_block) == 2253);
static_assert(offsetof(setup_block, system_options) == 3);
static_assert(offsetof(setup_block, palette) == 1927);

// system_options
constexpr uint16_t option_beep = 0x0001, option_mouse = 0x0002, option_long_names = 0x0004,
                   option_system_clipboard = 0x0008, option_dos_idle = 0x0010, option_nt_prompt = 0x0020,
                   option_dos2_open = 0x0040, option_palette_registers = 0x0080, option_time = 0x0100,
                   option_date = 0x0200, option_seconds = 0x0400, option_iso_date = 0x0800,
                   option_restore_mode = 0x1000, option_restore_palette = 0x2000;

constexpr uint16_t setup_version = 0x0252;

// Fills a block with the defaults of a missing "cfgdos".
void setup_defaults(setup_block &b);

// The block the library reads; the application points it at its own.
extern setup_block *setup;
