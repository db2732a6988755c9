// format_message's fixed buffer, and formatted output to standard output.
#include <cstring>

#include "format.h"
#include "talmora/dos.h"

char shared_text_buffer[shared_text_size];

int format_message_list(const char *format, std::span<const format_arg> args)
{
    // An argument may itself lie in the shared buffer (an INI value, the
    // last message): format aside, then copy.
    static char scratch[shared_text_size];
    const int length = format_engine(scratch, sizeof scratch, format, args);
    std::memcpy(shared_text_buffer, scratch, size_t(length) + 1);
    return length;
}

// Handle 1 in text mode, written here until the DOS layer's file_write with
// its handle flags takes over.
int standard_output_write(const char *text, size_t length)
{
    char chunk[1024];
    size_t taken = 0;
    while (taken < length) {
        size_t used = 0;
        size_t source = taken;
        while (source < length && used + 2 <= sizeof chunk) {
            if (text[source] == '\n') chunk[used++] = '\r';
            chunk[used++] = text[source++];
        }
        uint16_t written = 0;
        if (dos::write(1, chunk, uint16_t(used), written) != 0) return -1;
        if (written < used) return -1;
        taken = source;
    }
    return int(length);
}
