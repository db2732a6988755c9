// The timer chip and the speaker: channel 0 read from the machine's clock
// (1,193,182 counts a second, counting down in steps of one), channel 2 and
// port 61h as the speaker: a beep is BEL on the terminal, a log line headless.
#include <time.h>

#include <cstdio>

#include "console_state.h"

namespace console {

namespace {
constexpr double pit_hz = 1193182.0;
uint16_t latched = 0;
bool latch_high = false; // the next read of port 40h gives the high byte
int64_t speaker_since = 0;

uint16_t counter0()
{
    int64_t us = now_ms() * 1000;
    if (rec().back_end != back_headless) {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        us = int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    return uint16_t(0xFFFF - (uint64_t(double(us) * pit_hz / 1e6) & 0xFFFF));
}
} // namespace

uint8_t timer_port_in(uint16_t port)
{
    switch (port) {
    case 0x40: {
        uint8_t b = latch_high ? uint8_t(latched >> 8) : uint8_t(latched);
        latch_high = !latch_high;
        return b;
    }
    case 0x61: return rec().speaker;
    default: return 0xFF;
    }
}

void timer_port_out(uint16_t port, uint8_t value)
{
    record &r = rec();
    switch (port) {
    case 0x43:
        if ((value & 0xC0) == 0 && (value & 0x30) == 0) { // latch channel 0
            latched = counter0();
            latch_high = false;
        } else if ((value & 0xC0) == 0x80) {
            r.pit_mode2 = 0; // channel 2: low byte, then high byte
        }
        return;
    case 0x42:
        if (r.pit_mode2 == 0)
            r.pit_count2 = uint16_t((r.pit_count2 & 0xFF00) | value);
        else
            r.pit_count2 = uint16_t((r.pit_count2 & 0x00FF) | value << 8);
        r.pit_mode2 ^= 1;
        return;
    case 0x61: {
        bool was_on = (r.speaker & 3) == 3, on = (value & 3) == 3;
        r.speaker = value;
        if (on && !was_on) {
            speaker_since = now_ms();
            if (r.back_end == back_terminal) terminal_bell();
        } else if (was_on && !on && r.back_end == back_headless) {
            char line[64];
            std::snprintf(line, sizeof line, "beep tone %u for %u ms", unsigned(r.pit_count2 >> 8),
                          unsigned(now_ms() - speaker_since));
            headless_log(line);
        }
        return;
    }
    default: return;
    }
}

} // namespace console
