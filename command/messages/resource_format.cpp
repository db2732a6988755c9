// Reading and writing resource trailers; the strings index check.
#include "resource_format.h"

#include <cstring>

// Converts trailers between bytes and fields one byte at a time, so the result does not depend on
// the host's byte order, and checks the strings index before it is used.
bool resource_trailer_read(const uint8_t *b, resource_trailer &t)
{
    t.length = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    t.type = uint16_t(b[4] | b[5] << 8);
    t.version = uint16_t(b[6] | b[7] << 8);
    memcpy(t.magic, b + 8, 8);
    return memcmp(t.magic, resource_magic, 8) == 0;
}

void resource_trailer_write(const resource_trailer &t, uint8_t *b)
{
    for (int k = 0; k < 4; k++) b[k] = uint8_t(t.length >> (8 * k));
    b[4] = uint8_t(t.type);
    b[5] = uint8_t(t.type >> 8);
    b[6] = uint8_t(t.version);
    b[7] = uint8_t(t.version >> 8);
    // The constant is written whatever t.magic holds.
    memcpy(b + 8, resource_magic, 8);
}

int strings_index_check(const uint8_t *index, size_t count, const uint8_t *texts, size_t text_bytes)
{
    for (size_t id = 0; id < count; id++) {
        size_t off = size_t(index[4 * id] | index[4 * id + 1] << 8);
        size_t len = size_t(index[4 * id + 2] | index[4 * id + 3] << 8);
        if (len == 0) continue;
        // Comparing len with the space left avoids a sum past the end: with 40 bytes and offset
        // 38, length 2 fits and 3 fails.
        if (off > text_bytes || len > text_bytes - off || texts[off + len - 1] != 0) return -1;
    }
    return 0;
}
