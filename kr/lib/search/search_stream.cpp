// The search's scan: a forward scan over INPUT with a back-up after each
// partial match, inside the buffer where it can.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dos_layer.h"
#include "search.h"
#include "stream.h"

char search_string[search_string_size];
uint8_t hex_pattern[search_string_size];
uint16_t hex_pattern_length;
uint32_t search_line_count;

namespace {

constexpr uint8_t line_feed = 0x0A;

inline uint8_t fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 0x20) : c; }

bool edit_lines() { return INPUT.flags & stream_edit_source; }

unsigned count_line_feeds(const uint8_t *p, size_t n)
{
    unsigned lines = 0;
    for (size_t i = 0; i < n; i++) lines += p[i] == line_feed;
    return lines;
}

// The first byte of the buffer's unread part from index on that matches
// first (folded when fold_case), or count when none does.
unsigned find_first(uint8_t first, bool fold_case)
{
    const uint8_t *b = INPUT.buffer;
    const unsigned from = INPUT.index, to = INPUT.count;
    if (!fold_case || !(first >= 'a' && first <= 'z')) {
        const void *at = std::memchr(b + from, first, to - from);
        return at ? unsigned(static_cast<const uint8_t *>(at) - b) : to;
    }
    // A letter's upper and lower case differ only in 20h, which no other byte shares with them.
    unsigned i = from;
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi8(char(first)), case_bit = _mm_set1_epi8(0x20);
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        if (const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, case_bit), want)))
            return i + unsigned(__builtin_ctz(unsigned(m)));
    }
#endif
    for (; i < to; i++)
        if ((b[i] | 0x20) == first) return i;
    return to;
}

// The pattern: length bytes, compared exactly or with A-Z folded. Leaves
// INPUT at the hit's end, counting the line feeds up to and including the
// hit's first byte, and gives the hit's position.
int scan(const uint8_t *pattern, unsigned length, bool fold_case, bool count_lines, uint32_t position, uint32_t &hit)
{
    const uint8_t first = fold_case ? fold(pattern[0]) : pattern[0];
    for (;;) {
        if (INPUT.index >= INPUT.count && !stream_fill()) return 0;
        const unsigned from = INPUT.index;
        const unsigned at = find_first(first, fold_case);
        if (count_lines) search_line_count += count_line_feeds(INPUT.buffer + from, at - from);
        position += at - from;
        INPUT.index = uint16_t(at);
        if (at >= INPUT.count) continue;
        // The first byte matched.
        INPUT.index++;
        position++;
        if (count_lines && first == line_feed) search_line_count++;
        const uint16_t after_first = INPUT.index;
        unsigned matched = 1;
        while (matched < length) {
            int c;
            if (INPUT.index < INPUT.count) {
                c = INPUT.buffer[INPUT.index++];
            } else {
                c = stream_getc();
                if (c < 0) return 0;
            }
            position++;
            const uint8_t want = pattern[matched];
            if (fold_case ? fold(uint8_t(c)) != fold(want) : uint8_t(c) != want) break;
            matched++;
        }
        if (matched == length) {
            hit = position - length;
            return 1;
        }
        // Mismatch: back to the byte after the one that matched the first character.
        const unsigned back = matched;
        if (INPUT.index >= back && INPUT.index - back == after_first) {
            INPUT.index = after_first;
            position -= back;
        } else {
            search_back_up(back, position);
        }
    }
}

} // namespace

int search_begin(uint32_t &position)
{
    uint32_t start;
    if (INPUT.flags & search_entire)
        start = 0;
    else if (INPUT.flags & search_from_cursor)
        start = INPUT.crc;
    else
        start = INPUT.crc + 1;
    INPUT.flags &= uint16_t(~(search_entire | search_from_cursor));
    if (INPUT.flags & stream_memory_source) {
        // The memory source's positions are linear addresses from its start.
        if (start < memory_source_start) start = memory_source_start;
    }
    position = start;
    return stream_seek(int32_t(start), 0);
}

void search_back_up(unsigned n, uint32_t &position)
{
    if (INPUT.index >= n) {
        INPUT.index = uint16_t(INPUT.index - n);
    } else {
        for (unsigned i = 0; i < n; i++) stream_getc_back();
    }
    position -= n;
}

int next_hex_digit(const char *&text)
{
    while (*text) {
        const char c = *text++;
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    }
    return -1;
}

int search_chars(uint32_t &hit)
{
    uint32_t position;
    if (!search_begin(position)) return 0;
    const unsigned length = unsigned(strnlen(search_string, sizeof search_string));
    return scan(reinterpret_cast<const uint8_t *>(search_string), length, !(INPUT.flags & search_case), !edit_lines(),
                position, hit);
}

int search_bytes(uint32_t &hit)
{
    if (edit_lines()) return 0;
    uint32_t position;
    if (!search_begin(position)) return 0;
    const char *text = search_string;
    hex_pattern_length = 0;
    for (int high; (high = next_hex_digit(text)) >= 0;) {
        const int low = next_hex_digit(text);
        hex_pattern[hex_pattern_length++] = uint8_t(low < 0 ? high : high << 4 | low);
        if (low < 0) break;
    }
    if (!hex_pattern_length) return 0;
    return scan(hex_pattern, hex_pattern_length, false, true, position, hit);
}

int search_stream(uint32_t &hit)
{
    if (!search_string[0]) return 0;
    return (INPUT.flags & search_hexadecimal) ? search_bytes(hit) : search_chars(hit);
}

int64_t search_file_handle(int handle, uint8_t *buffer, uint16_t size, uint8_t options, uint32_t &lines)
{
    lines = search_line_count;
    const int64_t at = file_seek(handle, 0, 1);
    if (at < 0) return -1;
    INPUT.handle = int16_t(handle);
    INPUT.index = INPUT.count = 0;
    INPUT.crc = uint32_t(at);
    INPUT.buffer = buffer;
    INPUT.size = size;
    INPUT.flags = uint16_t((options & (search_case | search_hexadecimal)) | search_from_cursor);
    uint32_t hit = 0;
    const int found = search_stream(hit);
    lines = search_line_count;
    return found ? int64_t(hit) : -1;
}
