// The record the machine keeps in its shared memory object, and the
// process-local facts about the program that runs on it. Internal.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/ems.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace machine {

constexpr uint32_t state_version = 5;

// Fixed places in the memory image.
constexpr uint16_t dos_data_seg = 0x0070;          // the list of lists lives here
constexpr uint16_t lol_offset = 0x0026;            // ES:BX of 52h
constexpr uint16_t kernel_text_offset = 0x0200;    // 33FFh's text, in the DOS data segment
constexpr uint16_t country_tables_offset = 0x0300; // 65h's tables up to 0680h (country.cpp)
constexpr uint16_t device_error_header = 0x0700;   // the header BP:SI leads to on a character device's int 24h
constexpr uint16_t first_mcb_seg = 0x0100;         // the system data block
constexpr uint16_t first_free_seg = 0x0200;        // first block programs get
constexpr uint16_t bios_seg = 0xF000;
constexpr uint16_t iret_stub_off = 0xFF53;   // an IRET byte every default vector leads to
constexpr uint16_t xms_entry_off = 0xFF40;   // what 2Fh/4310h reports as the XMS entry (a RETF)
constexpr uint16_t mouse_entry_off = 0xFF48; // where int 33h leads: a mouse driver is there (not a bare IRET)
// Native handlers: process slot k owns the 256 IRET stubs at
// (native_seg + 40h * k):(4 * n); a vector leads to a native handler when
// it points at one of them.
constexpr uint16_t native_seg = 0xF100;
constexpr unsigned native_slots = 56;

constexpr unsigned max_umb_regions = 8;

struct umb_range {
    uint16_t first; // MCB segment
    uint16_t last;  // last paragraph of the region
};

// The settings a fresh machine is made from.
constexpr unsigned xms_handles = 32;
constexpr unsigned ems_handles = 64; // handle 0 is the system's and never given out

struct layout_settings {
    uint16_t conventional_kb = 640;
    uint32_t xms_kb = 16384;   // extended memory behind the XMS driver (0: no driver)
    uint16_t ems_pages = 2048; // 16-KB pages behind the EMS driver (0: no driver)
    unsigned umb_count = 2;
    umb_range umb[max_umb_regions] = {{0xC800, 0xD7FF}, {0xE000, 0xEFFF}};
    uint8_t columns = 80; // the text screen
    uint8_t rows = 25;
};

struct xms_block {
    uint8_t used;
    uint8_t locks;
    uint32_t start_kb;
    uint32_t size_kb;
};

struct ems_handle {
    uint8_t used;
    uint16_t pages;
};

struct state {
    char magic[8];
    uint32_t version;
    uint32_t size;

    uint8_t image[mem::image_size];
    uint8_t fs[fs_area_size];
    uint8_t console[console_area_size];

    // Clock: the machine's time is (fixed base or host time) + offset.
    int64_t clock_offset;
    int64_t clock_base;
    uint8_t clock_fixed;

    uint8_t break_on;
    uint8_t verify_on;
    uint16_t strategy;
    uint8_t umb_link;
    uint8_t umb_count;      // regions present (0: no upper memory)
    uint16_t last_conv_mcb; // the "SC" block that links conventional memory to the UMBs
    uint16_t conv_end;      // first paragraph past conventional memory

    uint16_t current_psp;
    uint16_t return_code; // 4Dh: AH type, AL code

    // EXEC hand-over: the PSP prepared for the child that process
    // exec_parent starts (found by its parent, as it may start before its
    // pid is known here); exec_pid once it is.
    uint8_t exec_pending;
    int32_t exec_pid;
    int32_t exec_parent;
    uint16_t exec_psp;

    // How the last process that ended said it ended (31h, int 23h abort).
    int32_t term_pid;
    uint8_t term_type;

    // The process that owns each native-handler slot (0: free).
    int32_t native_slot_pid[native_slots];

    // Extended memory: the pool follows the record in the shared object.
    uint32_t xms_kb;
    xms_block xms[xms_handles];

    // Expanded memory: the pages follow the XMS pool in the shared object.
    // Each page of the pool belongs to one handle (0: free); logical page k
    // of a handle is the k-th of its pages in the pool's order.
    uint16_t ems_pages;
    ems_handle ems[ems_handles];
    uint8_t ems_owner[ems::max_pages];

    // Country and code pages (38h, 65h, 66h); their tables lie in the DOS data segment.
    uint16_t country;
    uint16_t code_page;
    uint16_t system_code_page;
};

// The machine this process runs on: the shared one after start(), a
// process-local default machine before.
state &st();
bool started();

// Builds a fresh memory image and machine record from the settings; s must
// be the record st() returns.
// zeroed: s is known to hold only zero bytes (freshly mapped or allocated).
void build_fresh(state &s, const layout_settings &ls, bool zeroed = false);

// Rebuilds the process-local machine (tests), with a PSP for this process
// at 0201h (MCB 0200h, no environment) as the current PSP.
void reset_local(const layout_settings &ls);

// The XMS pool (xms_kb KB), or nullptr when there is none.
uint8_t *xms_pool();
// The EMS pages (ems_pages x 16 KB), or nullptr when there are none.
uint8_t *ems_pool();

// Runs a pending Ctrl-C when BREAK is on (the check DOS makes in most calls).
void break_check_point();

// Ends this program as DOS does (4Ch, an int 23h or int 24h abort, with its
// termination type for the parent's 4Dh): through the PSP's terminate
// address when that leads to a native handler of this program, then exit.
[[noreturn]] void end_program(uint8_t type, uint8_t code);
// True once end_program has begun: the program is on its way out.
bool program_ending();

// Reads TALMORA_MEMORY, TALMORA_UMB, TALMORA_XMS, TALMORA_EMS and TALMORA_SCREEN (else
// the size of the terminal on standard output, else 80x25); prints the reason and returns -1 on a bad value.
int read_layout_settings(layout_settings &ls);
// Reads TALMORA_CLOCK into the record; -1 (printed) on a bad value.
int read_clock_setting(state &s);
// Reads TALMORA_COUNTRY into the record and lays out its tables; -1
// (printed) on a bad value.
int read_country_setting(state &s);

// The country a fresh machine has (001, code page 437), tables laid out.
void build_country(state &s);

} // namespace machine
