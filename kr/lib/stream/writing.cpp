// OUTPUT: putting bytes into the buffer and flushing it to the file or the
// clipboard, and the formatted writer of the application's text files.
#include <cstring>

#include "dos_layer.h"
#include "input.h"
#include "stream.h"

namespace {

constexpr uint16_t e_intr = 4; // "Interrupted function call": the user stopped in the progress hook

} // namespace

int stream_flush()
{
    stream_record &s = OUTPUT;
    if (s.index == 0) return 1;
    // After a short write the file's end is unknown: nothing more goes out.
    if (s.flags & stream_error) return 0;
    if (s.flags & stream_clipboard) {
        // A clipboard stream holds one buffer: count marks it handed over,
        // and nothing after it reaches the clipboard.
        if (s.count) return 0;
        if (s.flags & stream_crc) stream_crc32_update(s, 0, s.index);
        clipboard_copy(reinterpret_cast<const char *>(s.buffer), s.index);
        s.count = s.index;
        return 0;
    }
    if (s.flags & stream_crc) stream_crc32_update(s, 0, s.index);
    if (s.handle < 0 || file_write_raw(s.handle, s.buffer, s.index) != s.index) {
        s.flags |= stream_error;
        return 0;
    }
    s.total += s.index;
    s.index = s.count = 0;
    if ((s.flags & stream_progress) && progress_hook && progress_hook(1) != 1) {
        kr_errno = e_intr;
        s.flags |= stream_error;
        return 0;
    }
    return 1;
}

int stream_putc(int byte)
{
    stream_record &s = OUTPUT;
    if (!s.buffer || s.size == 0) return 0;
    if ((s.flags & stream_clipboard) && s.count) return 0;
    if (s.index >= s.size && !stream_flush()) return 0;
    if (s.index >= s.size) return 0;
    s.buffer[s.index++] = uint8_t(byte);
    return 1;
}

int stream_write(const void *data, unsigned count)
{
    stream_record &s = OUTPUT;
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    if (s.buffer && !((s.flags & stream_clipboard) && s.count) && s.index <= s.size
        && count <= unsigned(s.size - s.index)) {
        std::memcpy(s.buffer + s.index, bytes, count);
        s.index = uint16_t(s.index + count);
        return 1;
    }
    for (unsigned i = 0; i < count; ++i)
        if (!stream_putc(bytes[i])) return 0;
    return 1;
}

uint32_t stream_tell_output() { return OUTPUT.total + OUTPUT.index; }

int stream_printf_list(const char *format, std::span<const format_arg> args)
{
    const int length = format_message_list(format, args);
    int written = 0;
    for (int i = 0; i < length; ++i) {
        const char c = shared_text_buffer[i];
        if (c == '\n') {
            if (!stream_putc('\r')) break;
            ++written;
        }
        if (!stream_putc(uint8_t(c))) break;
        ++written;
    }
    return written;
}
