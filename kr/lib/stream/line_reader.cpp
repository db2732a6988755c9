// Text lines from a file through INPUT, on the shared text buffer.
#include "dos_layer.h"
#include "stream.h"
#include "talmora/dos.h"

int line_reader_open(const char *name, char *line_buffer, uint16_t line_size)
{
    stream_init(INPUT, 0);
    INPUT.line_size = line_size;
    INPUT.line_buffer = line_buffer;
    const int handle = file_open(name, 0, 0, dos::action_open);
    if (handle < 0) return 0;
    INPUT.handle = int16_t(handle);
    return handle;
}

char *line_reader_next()
{
    stream_record &s = INPUT;
    char *line = s.line_buffer;
    s.line_cut = false;
    if (!line || s.line_size < 2) return nullptr;
    const unsigned most = s.line_size - 2u;
    unsigned n = 0;
    for (;;) {
        const int c = stream_getc();
        if (c < 0) {
            // A last line without a line end is a line all the same; a
            // failed read ends the text.
            if (n == 0 || (s.flags & stream_error)) return nullptr;
            break;
        }
        if (c == '\n' || c == 0) break;
        if (c == '\r') {
            // CR LF is one line end; any other byte after a lone CR starts
            // the next line.
            const int next = stream_getc();
            if (next >= 0 && next != '\n') --s.index;
            break;
        }
        if (n == most) {
            --s.index; // the rest of the line is the next line
            s.line_cut = true;
            break;
        }
        line[n++] = char(c);
    }
    line[n] = 0;
    return line;
}
