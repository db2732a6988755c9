// Keys through the BIOS (int 16h), with the enhanced functions when they
// work; the idle hook and the time slice while nothing comes.
#include "input.h"
#include "setup_block.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

constexpr uint16_t zero_flag = 0x40;

dos::regs int16(uint8_t fn)
{
    dos::regs r;
    r.ax = uint16_t(fn << 8);
    machine::call_interrupt(0x16, r);
    return r;
}

bool release_time_slice()
{
    dos::regs r;
    r.ax = 0x1680;
    machine::call_interrupt(0x2F, r);
    return (r.ax & 0xFF) == 0;
}

} // namespace

int null_handler() { return 0; }
idle_routine idle_hook = null_handler;
uint16_t key_service = 0x0001;

int init_key_service()
{
    bios::data_area &d = bios::data();
    uint8_t flags = uint8_t(int16(0x12).ax);
    if (flags == d.shift_flags) {
        d.shift_flags ^= bios::shift_insert; // the flipped bit is not set back
        if (uint8_t(int16(0x12).ax) == d.shift_flags) key_service = 0x1011;
    }
    if (setup->system_options & option_dos_idle) {
        setup->system_options &= uint16_t(~option_dos_idle);
        if (release_time_slice()) setup->system_options |= option_dos_idle;
    }
    return 0;
}

uint16_t key_check()
{
    dos::regs r = int16(uint8_t(key_service));
    if (r.flags & zero_flag) return 0;
    uint16_t key = int16(uint8_t(key_service >> 8)).ax;
    // The grey keys' E0h becomes 00h; a typed character E0h (scan 0) stays.
    if ((key & 0xFF) == 0xE0 && (key >> 8) != 0) key &= 0xFF00;
    return key;
}

uint16_t key_poll_idle()
{
    uint16_t key = key_check();
    if (!key && (setup->system_options & option_dos_idle)) release_time_slice();
    return key;
}

int key_check_escape()
{
    uint16_t key = key_check();
    return key == key_esc;
}

uint16_t read_input_event()
{
    for (;;) {
        if (uint16_t key = key_poll_idle()) return key;
        if (idle_hook && idle_hook() != 0) return key_esc;
        if (get_mouse_buttons()) return key_mouse;
    }
}

void idle_pause()
{
    if (idle_hook) idle_hook();
    delay_ms(8);
}

uint16_t key_wait()
{
    const uint16_t key = read_input_event();
    return key == key_mouse ? 0 : key;
}
