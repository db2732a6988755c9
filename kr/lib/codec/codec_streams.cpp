// The codecs on the two streams: the decoders read the member's bytes in
// INPUT's buffer, never more than its compressed size, and decode into
// OUTPUT's buffer as their window, never more than its uncompressed size;
// deflate reads INPUT into its own window and writes OUTPUT's buffer.
#include <cstring>

#include "codec_io.h"
#include "deflate_state.h"
#include "dos_layer.h"
#include "stream.h"

codec_member_record codec_member;

namespace {

uint32_t member_left; // the member's bytes not yet handed to the bit reader

// The unread bytes of INPUT's buffer, as far as they are the member's.
void take_view(bit_reader &in)
{
    unsigned avail = INPUT.count > INPUT.index ? unsigned(INPUT.count - INPUT.index) : 0;
    if (avail > member_left) avail = member_left;
    in.next = INPUT.buffer + INPUT.index;
    in.end = in.next + avail;
    member_left -= avail;
    INPUT.index = uint16_t(INPUT.index + avail);
}

bool refill_input(bit_reader &in)
{
    if (!member_left || !stream_fill()) return false;
    take_view(in);
    return in.next != in.end;
}

bool flush_window(out_window &)
{
    OUTPUT.index = codec_window_size;
    return stream_flush() == 1;
}

using decoder = int (*)(bit_reader &, out_window &);

int run_decoder(decoder decode, int final_flush_failed)
{
    if (!INPUT.buffer || !OUTPUT.buffer || OUTPUT.size < codec_window_size || OUTPUT.index >= codec_window_size)
        return codec_no_memory;
    const uint32_t header = (codec_member.flags & member_encrypted) ? encryption_header_bytes : 0;
    member_left = codec_member.compressed_size > header ? codec_member.compressed_size - header : 0;
    bit_reader in;
    in.refill = refill_input;
    take_view(in);
    out_window out;
    out.buf = OUTPUT.buffer;
    out.w = OUTPUT.index;
    out.room = codec_member.uncompressed_size;
    out.flush = flush_window;
    const int r = decode(in, out);
    // The bytes read ahead and not used go back to INPUT.
    const unsigned unused = unsigned(in.end - in.next) + in.bits / 8;
    if (unused <= INPUT.index && in.next >= INPUT.buffer && in.next <= INPUT.buffer + INPUT.size)
        INPUT.index = uint16_t(INPUT.index - unused);
    OUTPUT.index = uint16_t(out.w);
    if (r) return r;
    return stream_flush() ? codec_ok : final_flush_failed;
}

int explode_current(bit_reader &in, out_window &out)
{
    return explode_member(in, out, codec_member.flags, codec_member.compressed_size);
}

unsigned read_input(deflate_state &s, uint8_t *to, unsigned n)
{
    if (INPUT.index >= INPUT.count && !stream_fill()) {
        if (INPUT.flags & stream_error) s.failed = true;
        return 0;
    }
    const unsigned avail = unsigned(INPUT.count - INPUT.index);
    if (n > avail) n = avail;
    std::memcpy(to, INPUT.buffer + INPUT.index, n);
    INPUT.index = uint16_t(INPUT.index + n);
    return n;
}

bool flush_output(deflate_state &s)
{
    OUTPUT.index = uint16_t(s.out_index);
    const bool ok = stream_flush() == 1;
    s.out_index = OUTPUT.index;
    return ok;
}

} // namespace

int zip_inflate()
{
    const int r = run_decoder(inflate_member, codec_inflate_final_flush_failed);
    return r == codec_inflate_final_flush_failed && (OUTPUT.flags & stream_error) ? codec_write_failed : r;
}

int zip_explode() { return run_decoder(explode_current, codec_explode_final_flush_failed); }

int zip_deflate(int level)
{
    using namespace deflate_sizes;
    if (level < 1 || level > 9 || !INPUT.buffer || !OUTPUT.buffer || OUTPUT.size == 0) return 0;
    static deflate_state s; // 13 KB of trees and tallies: kept off the stack
    s = deflate_state{};
    const uint32_t sizes[5] = {window_bytes + window_slack, wsize * 2, hash_size * 2, lit_bufsize, dist_bufsize * 2};
    uint8_t *tables[5] = {};
    bool ok = true;
    for (unsigned i = 0; i < 5; i++) {
        s.blocks[i] = far_malloc(sizes[i]);
        tables[i] = is_null(s.blocks[i]) ? nullptr : mem::at(s.blocks[i], sizes[i]);
        if (!tables[i]) ok = false;
    }
    if (ok) {
        s.window = tables[0];
        s.prev = reinterpret_cast<uint16_t *>(tables[1]);
        s.head = reinterpret_cast<uint16_t *>(tables[2]);
        s.l_buf = tables[3];
        s.d_buf = reinterpret_cast<uint16_t *>(tables[4]);
        s.level = level;
        s.out = OUTPUT.buffer;
        s.out_size = OUTPUT.size;
        s.out_index = OUTPUT.index;
        s.out_flush = flush_output;
        s.read = read_input;
        if (s.out_index >= s.out_size && !flush_output(s)) ok = false;
        if (ok) ok = deflate_run(s);
        OUTPUT.index = uint16_t(s.out_index);
        codec_member.method = s.method;
    }
    for (unsigned i = 5; i-- > 0;)
        if (!is_null(s.blocks[i])) far_free(s.blocks[i]);
    return ok ? 1 : 0;
}
