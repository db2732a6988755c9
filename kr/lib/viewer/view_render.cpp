// Laying out and rendering a page of the viewer into its line image, and
// drawing it on the screen.
#include <cstdio>
#include <cstring>

#include "input.h"
#include "setup_block.h"
#include "stream.h"
#include "viewer.h"

namespace {

// Turns the bytes from the top position into rows of characters and copies them to the screen.
// view_render lets view_layout_page find the row starts and blank the image, then one of three
// renderers fills it for hex, wrapped or plain text; view_draw only copies the finished image.
// Reading goes through the shared INPUT stream while view->scan holds the matching position, so
// the two must advance and step back together. view_previous_row finds the row before a position
// for the upward moves and uses the same stream, scan and image as scratch, so a render has to
// follow it.
constexpr int cr = 0x0D, lf = 0x0A, tab = 0x09;
constexpr uint32_t forced_first = 32768, forced_next = 65535, back_limit = 32768;

bool line_end(int c) { return c == cr || c == lf; }
unsigned columns() { return console_state.columns; }
uint8_t options() { return setup->viewer_options; }
unsigned first_text_row() { return (options() & view_title_on) ? 1u : 0u; }

// The byte after a line end joins it when it is a line end too.
void take_line_end_pair()
{
    // CR LF thus counts as one end, and so do two equal line end bytes in a row. Any other byte is
    // put back unread and scan stays.
    const int c = stream_getc();
    if (c < 0) return;
    if (line_end(c))
        view->scan++;
    else
        INPUT.index--;
}

// From the reading position (view->scan) to the next line start; false at
// the end of the data. With forced, a line of more than 32,768 bytes that
// are not line ends is ended there, later ones every 65,535.
bool next_line(bool forced, uint32_t &count)
{
    for (;;) {
        const int c = stream_getc();
        if (c < 0) return false;
        view->scan++;
        if (line_end(c)) {
            take_line_end_pair();
            return true;
        }
        if (forced && --count == 0) {
            count = forced_next;
            take_line_end_pair();
            return true;
        }
    }
}

// One screen row from the reading position into row of the image; limit:
// the position where the row must stop. False at the end of the data.
bool render_row(char *row, uint32_t limit)
{
    const unsigned width = columns();
    unsigned col = 0;
    for (;;) {
        // Tested before reading, so a row that reaches its limit takes no byte of the next one.
        if (view->scan >= limit) return true;
        const int c = stream_getc();
        if (c < 0) return false;
        // One byte is read beyond a full row: when 80 characters are followed by CR LF, the pair
        // is taken here, or the next row would come out empty.
        if (col >= width) {
            // A full row: a line end is this row's, anything else starts the next.
            if (line_end(c)) {
                view->scan++;
                take_line_end_pair();
            } else {
                INPUT.index--;
            }
            return true;
        }
        view->scan++;
        if (line_end(c)) {
            take_line_end_pair();
            return true;
        }
        if (c == tab) {
            // Goes to the next multiple of 8: column 3 becomes 8, and 8 becomes 16. The skipped
            // cells are already blank in the image.
            col = (col / 8 + 1) * 8;
            // Only happens when the width is no multiple of 8: at 132 columns, a tab in column 130
            // leads to 136 and ends the row.
            if (col > width) return true;
            continue;
        }
        row[col++] = c == 0 ? ' ' : char(c);
    }
}

int render_text()
{
    view_state &v = *view;
    v.page_bytes = v.page_starts[v.line_count] - v.page_starts[0];
    for (unsigned i = 0; i < v.line_count; i++) {
        const uint32_t start = v.page_starts[i], length = v.page_starts[i + 1] - start;
        if (length > v.longest) v.longest = length;
        // Lines that end left of the offset stay blank.
        if (length <= v.offset) continue;
        // The offset counts bytes of the line, not columns, so a tab to the left of it is not
        // expanded.
        v.scan = start + v.offset;
        // Each row seeks for itself, because a row cut at the screen width leaves the stream in
        // the middle of its line.
        if (!input_seek(int32_t(v.scan), 0)) return 0;
        render_row(v.image + i * columns(), v.page_starts[i + 1]);
    }
    return 1;
}

int render_wrapped()
{
    view_state &v = *view;
    v.scan = v.page_starts[0];
    unsigned rows = 0;
    while (rows < v.text_rows && v.scan < v.end) {
        // Wrapped row starts are known only while rendering, so they are recorded here and not by
        // view_layout_page.
        v.page_starts[rows] = v.scan;
        const bool more = render_row(v.image + rows * columns(), v.end);
        rows++;
        if (!more) break;
    }
    v.line_count = uint16_t(rows);
    // The entry behind the last row is the start of the next page, so page_starts needs room for
    // text_rows + 1 entries.
    v.page_starts[rows] = v.scan;
    v.page_bytes = v.scan - v.page_starts[0];
    return 1;
}

int render_hex()
{
    view_state &v = *view;
    const uint32_t top = v.page_starts[0];
    if (!stream_seek(int32_t(top), 0)) return 0;
    // The page is limited by three things: the bytes loaded, 16 for each row, and what is left of
    // the data.
    uint32_t n = INPUT.count;
    if (n > 16u * v.text_rows) n = 16u * v.text_rows;
    if (n > v.end - top) n = v.end - top;
    v.page_bytes = n;
    // Read from the start of the buffer, so this relies on the seek having loaded it from top
    // onwards.
    const uint8_t *bytes = INPUT.buffer;
    for (unsigned r = 0; r * 16 < n; r++) {
        char *row = v.image + r * columns();
        char text[16];
        const uint32_t at = top + r * 16;
        if (options() & view_hex_offsets)
            std::snprintf(text, sizeof text, "%08X", at);
        else
            std::snprintf(text, sizeof text, "%010u", at);
        std::memcpy(row, text, std::strlen(text));
        const unsigned count = n - r * 16 < 16 ? n - r * 16 : 16;
        for (unsigned i = 0; i < count; i++) {
            const uint8_t b = bytes[r * 16 + i];
            // Bytes 0 to 7 start at columns 12 to 33, bytes 8 to 15 at 38 to 59, with the divider
            // at 36 between them; the characters follow from column 63 to 78.
            const unsigned col = i < 8 ? 12 + 3 * i : 38 + 3 * (i - 8);
            std::snprintf(text, sizeof text, "%02X", b);
            row[col] = text[0];
            row[col + 1] = text[1];
            row[63 + i] = char(b);
        }
        if (count > 8) row[36] = char(0xB3);
    }
    return 1;
}

} // namespace

// Remembers the starts of the first lines, so that pages and upward moves near the beginning need
// no scan.
void view_first_lines()
{
    view_state &v = *view;
    const uint32_t origin = 0;
    v.first_count = 0;
    v.first_lines[v.first_count++] = origin;
    if (!stream_seek(int32_t(origin), 0)) return;
    v.scan = origin;
    uint32_t count = 0;
    while (v.first_count < view_first_lines_kept) {
        if (!next_line(false, count)) {
            // The end closes a last line that has no line end: ab CR LF cd gives 0, 4, 6. After ab
            // CR LF the end is already in the list and is not entered twice.
            if (v.first_lines[v.first_count - 1] != v.scan) v.first_lines[v.first_count++] = v.scan;
            return;
        }
        v.first_lines[v.first_count++] = v.scan;
    }
}

void view_layout_page()
{
    view_state &v = *view;
    // One more start than there are rows, since the length of a row is the difference to the next
    // start.
    const unsigned wanted = v.text_rows + 1u;
    uint32_t *starts = v.page_starts;
    unsigned n = 1;
    const uint8_t o = options();
    if (o & view_hex) {
        // Rows behind the end get the end itself as their start, so they have length zero.
        for (unsigned r = 1; r < wanted; r++) starts[r] = starts[0] + 16 * r < v.end ? starts[0] + 16 * r : v.end;
        n = wanted;
    } else if (!(o & view_wrap)) {
        bool ended = starts[0] >= v.end;
        // When top is a remembered line start, the following ones are copied; the scan below
        // supplies only what is still lacking.
        for (unsigned k = 0; k < v.first_count; k++) {
            if (v.first_lines[k] != starts[0]) continue;
            for (unsigned j = k + 1; j < v.first_count && n < wanted; j++) starts[n++] = v.first_lines[j];
            ended = ended || starts[n - 1] >= v.end;
            break;
        }
        if (!ended && n < wanted && input_seek(int32_t(starts[n - 1]), 0)) {
            v.scan = starts[n - 1];
            uint32_t count = forced_first;
            while (n < wanted) {
                if (!next_line(true, count)) {
                    if (v.scan != starts[n - 1]) starts[n++] = v.scan;
                    break;
                }
                starts[n++] = v.scan;
            }
        }
    }
    // In wrapped mode this is 0 until render_wrapped has counted its rows.
    v.line_count = uint16_t(n - 1);
    // The renderers write only the characters they have, so anything left here would show through.
    std::memset(v.image, ' ', size_t(columns()) * v.text_rows);
    input_seek(int32_t(starts[0]), 0);
}

int view_render()
{
    view_state &v = *view;
    v.page_bytes = 0;
    // A top at or behind the end is refused, but empty data goes on to a blank page and counts as
    // rendered.
    if (v.page_starts[0] >= v.end && v.end != 0) return 0;
    view_layout_page();
    if (v.end == 0) return 1;
    const uint8_t o = options();
    const int ok = (o & view_hex) ? render_hex() : (o & view_wrap) ? render_wrapped() : render_text();
    return ok;
}

void view_draw()
{
    view_state &v = *view;
    if (options() & view_title_on) {
        // The percentage goes by the bottom of the page: top 368 with 368 bytes shown of 1000
        // gives 73. In 64 bits, the product with 100 can't overflow for large files.
        const uint64_t shown = uint64_t(v.page_starts[0]) + v.page_bytes;
        uint64_t percent = 100;
        if (shown != 0 && v.end != 0) percent = shown * 100 / v.end;
        if (percent > 100) percent = 100;
        char text[24];
        std::snprintf(text, sizeof text, "%3d", int(percent));
        screen_put_string(75, 0, 0, 3, text);
        // Left-justified to 8 places, so a shorter number wipes the digits of a longer one.
        std::snprintf(text, sizeof text, "%-8ld", long(v.offset));
        screen_put_string(65, 0, 0, 8, text);
    }
    if (v.end == 0) return;
    const cell_buffer s = screen_buffer();
    const unsigned first = first_text_row();
    hide_mouse_push();
    for (unsigned r = 0; r < v.text_rows; r++)
        for (unsigned c = 0; c < columns(); c++)
            if (bios::cell *cell = rect_address(c, first + r, s)) cell->ch = uint8_t(v.image[r * columns() + c]);
    show_mouse_pop();
}

void view_paint_colours()
{
    const uint8_t attribute =
        (options() & view_white) ? 0x0F : uint8_t(setup->palette.background[12] | setup->palette.background[14]);
    const cell_buffer s = screen_buffer();
    hide_mouse_push();
    for (unsigned r = 0; r < view->text_rows; r++)
        cells_set_attribute(s, 0, first_text_row() + r, columns(), attribute);
    show_mouse_pop();
    if (options() & view_keys_on) {
        const unsigned row = console_state.last_row;
        // The captions are padded to equal width, so each wipes the other.
        screen_put_string(13, row, 0, 6, (options() & view_wrap) ? "Wrap  " : "Unwrap");
        screen_put_string(35, row, 0, 5, (options() & view_hex) ? "Ascii" : "Hex  ");
        screen_put_string(54, row, 0, 3, (options() & view_hex_offsets) ? "Hex" : "Dec");
    }
}

uint32_t view_previous_row(uint32_t p)
{
    view_state &v = *view;
    if (p == 0) return 0;
    // A position behind the end is pulled back to it, and so is top, which line_up then sees as no
    // move.
    if (p > v.end) {
        v.page_starts[0] = v.end;
        return v.end;
    }
    const uint8_t o = options();
    if (o & view_hex) return p <= 16 ? 0 : p - 16;
    // The start of the logical line before p.
    uint32_t s = 0;
    // The list serves when it reaches p: with starts 0, 4, 6 and p = 6 the loop stops at 4.
    if (v.first_count && v.first_lines[v.first_count - 1] >= p) {
        for (unsigned k = 0; k < v.first_count && v.first_lines[k] < p; k++) s = v.first_lines[k];
    } else if (input_seek(int32_t(p), 0)) {
        // One byte back, and the one before it when that was a line end
        // (the pair's other byte); then back to the line end before.
        uint32_t at = p, passed = 0;
        int c = stream_getc_back();
        // at is kept as the position of the byte in c. For ab CR LF cd CR LF and p = 8, the walk
        // passes 7 and 6, meets the LF at 3 and gives 4.
        if (c >= 0) at--;
        if (c >= 0 && line_end(c)) {
            c = stream_getc_back();
            if (c >= 0) {
                at--;
                c = stream_getc_back();
                if (c >= 0) at--;
            }
        }
        for (;;) {
            if (c < 0) {
                s = 0;
                break;
            }
            if (line_end(c)) {
                s = at + 1;
                break;
            }
            // Bounds the walk through data without line ends.
            if (++passed >= back_limit) {
                s = at;
                break;
            }
            c = stream_getc_back();
            if (c >= 0) at--;
        }
    }
    if (!(o & view_wrap)) return s;
    if (s > p) s = 0;
    // In a very long line the row is taken as one screen width back instead of rendering from the
    // far start: p = 50000 at 80 columns gives 49920.
    if (p - s >= back_limit) s = p > columns() ? p - columns() : 0;
    // Rows forward from s while they start before p: the last one is the row before p.
    uint32_t last = s;
    v.scan = s;
    if (!input_seek(int32_t(s), 0)) return s;
    // A line of 200 bytes from 0 at 80 columns has rows at 0, 80 and 160, so the row before the
    // next line is 160.
    while (v.scan < p) {
        last = v.scan;
        std::memset(v.image, ' ', columns());
        // Stopping when scan has not moved keeps the loop from running for ever.
        if (!render_row(v.image, v.end) || v.scan == last) break;
    }
    return last;
}
