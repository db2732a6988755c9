// Copying n bytes from INPUT to OUTPUT. Once INPUT's buffer is used up,
// OUTPUT borrows it, so each refill is written as it stands and the bytes
// are never copied between the buffers.
#include "stream.h"

int stream_copy_bytes(uint32_t n)
{
    if (n == 0) return 1;
    while (INPUT.index < INPUT.count) {
        const int c = stream_getc();
        if (c < 0 || !stream_putc(c)) return 0;
        if (--n == 0) return 1;
    }
    if (!stream_flush()) return 0;
    uint8_t *const own_buffer = OUTPUT.buffer;
    const uint16_t own_size = OUTPUT.size;
    OUTPUT.buffer = INPUT.buffer;
    OUTPUT.size = INPUT.size;
    int result = 1;
    while (n) {
        if (!stream_fill()) {
            // An input that ends early stops quietly; a failed read or a
            // cancel does not.
            result = (INPUT.flags & stream_error) ? 0 : 1;
            break;
        }
        const uint16_t take = INPUT.count < n ? INPUT.count : uint16_t(n);
        INPUT.index = OUTPUT.index = take;
        n -= take;
        if (!stream_flush()) {
            result = 0;
            break;
        }
    }
    OUTPUT.buffer = own_buffer;
    OUTPUT.size = own_size;
    OUTPUT.index = 0;
    return result;
}
