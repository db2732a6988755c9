// An editor's lines as INPUT's source, for the search: each refill is one
// line as it lies in its slot (so a byte's index in the buffer is its
// column) followed by a line feed; the stream's line counter names the
// line the next refill brings.
#include <cstring>

#include "dos_layer.h"
#include "editor.h"
#include "stream.h"

namespace {

edit_object *source = nullptr;
unsigned start_line = 0, start_column = 0; // the cursor when the stream was opened

unsigned fill_line()
{
    stream_record &s = INPUT;
    s.index = s.count = 0;
    if (!source) return 0;
    if (s.line_size >= source->line_count) {
        // Past the end the counter stands one behind the last line, so that
        // reading backwards brings the last line first.
        s.line_size = uint16_t(source->line_count + 1u);
        return 0;
    }
    edit_object *const saved = current_edit;
    current_edit = source;
    const char *slot = edit_line_address(s.line_size);
    current_edit = saved;
    if (!slot) return 0;
    const unsigned length = unsigned(strnlen(slot, source->line_size - 1u));
    std::memcpy(s.buffer, slot, length);
    unsigned n = length;
    if (s.line_size + 1u < source->line_count) s.buffer[n++] = '\n';
    s.count = uint16_t(n);
    s.line_size++;
    return n;
}

// Positions from the start: 0 is the text's first byte, 1 the cursor, and
// from there on the bytes behind the cursor (so a search "from the
// cursor" starts at it, and a repeated one a byte further on).
int seek_lines(int32_t offset, int origin)
{
    stream_record &s = INPUT;
    if (origin == 0 && offset == 0) {
        s.line_size = 0;
        s.index = s.count = 0;
        return 1;
    }
    if (origin == 0 && offset > 0) {
        s.line_size = uint16_t(start_line);
        fill_line();
        s.index = uint16_t(start_column < s.count ? start_column : s.count);
        for (int32_t i = 1; i < offset; i++)
            if (stream_getc() < 0) break;
        return 1;
    }
    if (origin == 1 && offset >= -int32_t(s.index) && offset <= int32_t(s.count - s.index)) {
        s.index = uint16_t(s.index + offset);
        return 1;
    }
    return 0;
}

} // namespace

int editor_stream_open(edit_object &o, uint8_t options)
{
    stream_close(INPUT);
    if (!stream_init(INPUT, uint16_t(o.line_size + 1u))) return -1;
    source = &o;
    edit_source = edit_source_hooks{fill_line, seek_lines};
    INPUT.flags = uint16_t((options & stream_user_bits) | stream_edit_source);
    edit_object *const saved = current_edit;
    current_edit = &o;
    unsigned line = edit_line_index(), column = edit_text_column();
    current_edit = saved;
    if (line >= o.line_count) { // behind the text: from its end
        line = o.line_count ? o.line_count - 1u : 0;
        column = 0xFFFF;
    }
    start_line = line;
    start_column = column;
    INPUT.crc = 1; // the search's position: the cursor
    return seek_lines(1, 0) ? 0 : -1;
}

void editor_stream_close()
{
    stream_free_buffer(INPUT);
    INPUT.flags = 0;
    source = nullptr;
}
