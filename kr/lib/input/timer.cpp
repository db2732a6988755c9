// Delays and the speaker through the timer chip's ports. The machine's
// clock runs the delays (virtual when headless), so nothing spins.
#include "input.h"
#include "setup_block.h"
#include "talmora/bios.h"

uint32_t counts_per_ms = 1193;

int init_delay_calibration()
{
    // Mode 3 counts in steps of two: bit 0 then never shows a 0.
    bool step_of_one = false;
    for (int i = 0; i < 100; i++) {
        bios::port_out(0x43, 0x00); // latch channel 0
        unsigned lo = bios::port_in(0x40), hi = bios::port_in(0x40);
        unsigned count = uint16_t(~(hi << 8 | lo)); // complemented: it counts up
        if (!(count & 1)) step_of_one = true;
    }
    counts_per_ms = step_of_one ? 1193 : 2386;
    return 0;
}

void delay_ms(unsigned ms) { bios::delay_ms(ms); }

void beep(unsigned tone, unsigned ms)
{
    if (!(setup->system_options & option_beep)) return;
    bios::port_out(0x43, 0xB6);
    bios::port_out(0x42, 0);
    bios::port_out(0x42, uint8_t(tone));
    bios::port_out(0x61, 0x4F);
    delay_ms(ms);
    bios::port_out(0x61, 0x4D);
}
