// Small stream and buffer helpers.
#include "stream_helpers.h"

#include <new>

#include "shell.h"

// The loop starts at 1, so a count of 5 puts out four characters.
int fputc_repeat(int c, unsigned count, crt::FILE *stream)
{
    for (unsigned i = 1; i < count; ++i)
        if (crt::fputc(c, stream) == -1) return -1;
    return c;
}

int largest_buffer(std::vector<uint8_t> &buffer)
{
    // Halving stops after 32; the caller reads the size it got from the vector, which a total
    // failure leaves empty.
    for (size_t size = 32768; size >= 32; size /= 2) {
        try {
            buffer.assign(size, 0);
            return 0;
        } catch (const std::bad_alloc &) {}
    }
    buffer.clear();
    set_error(error_no_memory);
    return 1;
}
