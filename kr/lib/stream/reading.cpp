// INPUT: refill from a file, conventional memory or an edit object, reading
// forwards and backwards, and seeking.
#include <cstring>

#include "dos_layer.h"
#include "stream.h"

namespace {

unsigned unread(const stream_record &s) { return s.count > s.index ? unsigned(s.count - s.index) : 0u; }

constexpr uint16_t e_intr = 4; // "Interrupted function call": the user stopped in the progress hook

// Conventional memory from the source position into the buffer. Bytes not
// yet read are read again, as a file's refill keeps them.
unsigned fill_from_memory(stream_record &s)
{
    const uint32_t end = memory_source_end < memory_source_limit ? memory_source_end : memory_source_limit;
    const unsigned keep = unread(s);
    if (keep <= s.source_position) s.source_position -= keep;
    s.index = s.count = 0;
    if (s.source_position >= end) {
        s.source_position = end;
        return 0;
    }
    const uint32_t left = end - s.source_position;
    const uint16_t n = left < s.size ? uint16_t(left) : s.size;
    if (!mem::read_bytes(mem::make_far(uint16_t(s.source_position >> 4), uint16_t(s.source_position & 15)), s.buffer,
                         n))
        return 0;
    s.count = n;
    s.source_position += n;
    return n;
}

// A file: the unread bytes move to the buffer's start and DOS reads behind
// them. False when nothing could be read: the buffer holds only unread bytes
// already, or DOS failed (the error flag is set then: a failed read is not
// the end of the data).
bool fill_from_file(stream_record &s, unsigned &kept, unsigned &got)
{
    kept = unread(s);
    got = 0;
    if (kept && s.index == 0) return false;
    if (kept) std::memmove(s.buffer, s.buffer + s.index, kept);
    s.index = 0;
    s.count = uint16_t(kept);
    if (s.handle < 0) return false;
    last_dos_error = 0;
    got = file_read(s.handle, s.buffer + kept, s.size - kept);
    if (got == 0 && last_dos_error != 0) {
        s.flags |= stream_error;
        return false;
    }
    s.count = uint16_t(kept + got);
    return s.count != 0;
}

} // namespace

unsigned stream_fill()
{
    stream_record &s = INPUT;
    if (!s.buffer || s.size == 0) return 0;
    unsigned fresh = 0, at = 0; // the bytes just read and where they start
    if (s.flags & stream_memory_source) {
        fresh = fill_from_memory(s);
    } else if (s.flags & stream_edit_source) {
        fresh = edit_source.fill ? edit_source.fill() : 0;
        if (s.count > s.size) s.count = s.size;
        if (fresh > s.count) fresh = s.count;
    } else if (!fill_from_file(s, at, fresh)) {
        return 0;
    }
    if (fresh && (s.flags & (stream_decrypt | stream_progress | stream_count | stream_crc))) {
        if ((s.flags & stream_decrypt) && decrypt_hook) decrypt_hook(s.buffer + at, fresh);
        if (s.flags & stream_count) s.total += fresh;
        if (s.flags & stream_crc) stream_crc32_update(s, at, fresh);
        if ((s.flags & stream_progress) && progress_hook && progress_hook(0) != 1) {
            // Stopped: what the refill brought is not handed out.
            kr_errno = e_intr;
            s.flags |= stream_error;
            s.index = s.count = 0;
            return 0;
        }
    }
    return s.count;
}

int stream_getc()
{
    stream_record &s = INPUT;
    if (s.index >= s.count && !stream_fill()) return -1;
    if (s.index >= s.count) return -1;
    return s.buffer[s.index++];
}

unsigned stream_need(unsigned n, const uint8_t **data)
{
    stream_record &s = INPUT;
    if (n > s.size) return 0;
    while (unread(s) < n) {
        const unsigned before = unread(s);
        if (!stream_fill() || unread(s) <= before) return 0;
    }
    if (data) *data = s.buffer + s.index;
    return s.count - s.index;
}

int stream_getc_back()
{
    stream_record &s = INPUT;
    if (s.index > 0 && s.index <= s.count) return s.buffer[--s.index];
    if (s.flags & stream_edit_source) {
        // The provider fills the line at the counter and moves on past it.
        if (s.line_size < 2 || !edit_source.fill) return -1;
        s.line_size = uint16_t(s.line_size - 2);
        stream_fill();
        s.index = s.count;
        return s.index ? s.buffer[--s.index] : -1;
    }
    if (!s.buffer || s.size == 0) return -1;
    uint32_t position;
    if (s.flags & stream_memory_source) {
        position = s.source_position;
    } else {
        const int64_t at = s.handle < 0 ? -1 : file_seek(s.handle, 0, 1);
        if (at < 0) {
            s.flags |= stream_error;
            return -1;
        }
        position = uint32_t(at);
    }
    if (position < s.count) {
        s.flags |= stream_error; // the file shrank under the stream
        return -1;
    }
    const uint32_t start = position - s.count; // where the present buffer begins
    if (start == 0) return -1;
    const uint32_t from = start > s.size ? start - s.size : 0;
    const uint16_t want = uint16_t(start - from);
    // Exactly the bytes before the old start are read, so the source's own
    // position ends where the old buffer began.
    const uint16_t size = s.size;
    s.size = want;
    const int sought = stream_seek(int32_t(from), 0);
    s.size = size;
    if (!sought || s.count != want) {
        s.flags |= stream_error;
        s.index = s.count = 0;
        return -1;
    }
    s.index = want;
    return s.buffer[--s.index];
}

int input_seek(int32_t offset, int origin)
{
    stream_record &s = INPUT;
    if (s.flags & stream_memory_source) {
        if (origin == 1) return 0;
        s.source_position = origin == 0 ? uint32_t(offset) : memory_source_end;
        s.index = s.count = 0;
        return 1;
    }
    if (s.flags & stream_edit_source) return edit_source.seek ? edit_source.seek(offset, origin) : 0;
    const int32_t left = int32_t(unread(s));
    if (origin == 1 && offset >= 0 && offset < 0x10000 && offset <= left) {
        s.index = uint16_t(s.index + offset);
        return 1;
    }
    // DOS's own position lies behind the buffered bytes: a move from the
    // reading position starts that many bytes earlier.
    if (origin == 1) offset -= left;
    const int64_t at = s.handle < 0 ? -1 : file_seek(s.handle, offset, origin);
    if (at < 0) return 0;
    s.source_position = uint32_t(at);
    s.index = s.count = 0;
    return 1;
}

int stream_seek(int32_t offset, int origin)
{
    if (!input_seek(offset, origin)) return 0;
    if (INPUT.flags & stream_edit_source) return 1;
    const bool failed_before = INPUT.flags & stream_error;
    stream_fill();
    return failed_before || !(INPUT.flags & stream_error);
}
