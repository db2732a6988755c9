// The codecs' cores over host memory: the member's bytes from a string in
// small pieces (so that the bit reader refills often), the window written
// out to a string. The far heap still holds the decoding tables.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "codec_io.h"
#include "deflate_state.h"

namespace core {

struct source {
    const std::string *data;
    size_t pos = 0, piece = 997;
};
// The refill and flush callbacks receive only the reader or the window, so they find the string to
// read and the string to fill through these globals. Each run sets them anew, and two runs cannot
// overlap.
inline source *current_source;
inline std::string *current_sink;

// Points the reader straight into the member's string, which must outlive the decoding. A member
// of 2000 bytes arrives as 997, 997 and 6; the next call returns false for the end of input.
inline bool refill(bit_reader &in)
{
    source &s = *current_source;
    if (s.pos >= s.data->size()) return false;
    size_t n = std::min(s.piece, s.data->size() - s.pos);
    in.next = reinterpret_cast<const uint8_t *>(s.data->data()) + s.pos;
    in.end = in.next + n;
    s.pos += n;
    return true;
}
// Takes a full window each time; decode() appends the partly filled last one itself.
inline bool flush(out_window &o)
{
    current_sink->append(reinterpret_cast<char *>(o.buf), codec_window_size);
    return true;
}

struct decoded {
    int result;
    std::string out;
};

// method 8 or 6
inline decoded decode(const std::string &member, int method, uint32_t limit = 0xFFFFFFFF, uint16_t flags = 0)
{
    source src{&member};
    decoded d{};
    current_source = &src;
    current_sink = &d.out;
    bit_reader in;
    in.refill = refill;
    std::vector<uint8_t> window(codec_window_size);
    out_window o;
    o.buf = window.data();
    o.room = limit;
    o.flush = flush;
    d.result = method == 8 ? inflate_member(in, o) : explode_member(in, o, flags, uint32_t(member.size()));
    // The bytes since the last flush, appended after a failure too, so that a test can see what
    // came out before the fault.
    d.out.append(reinterpret_cast<char *>(o.buf), o.w);
    return d;
}

struct deflated {
    bool ok;
    uint8_t method;
    std::string out;
};

inline const std::string *deflate_input;
inline size_t deflate_pos;

// Returns the number of bytes copied, which is 0 once the input is used up.
inline unsigned read_host(deflate_state &, uint8_t *to, unsigned n)
{
    size_t left = deflate_input->size() - deflate_pos;
    if (n > 32768) n = 32768; // no more than one of INPUT's buffers at a time
    if (n > left) n = unsigned(left);
    std::memcpy(to, deflate_input->data() + deflate_pos, n);
    deflate_pos += n;
    return n;
}
inline bool flush_host(deflate_state &s)
{
    current_sink->append(reinterpret_cast<char *>(s.out), s.out_index);
    // The output buffer is filled again from its start, so without this the same bytes would be
    // appended twice.
    s.out_index = 0;
    return true;
}

inline deflated deflate(const std::string &input, int level)
{
    using namespace deflate_sizes;
    auto s = std::make_unique<deflate_state>();
    // The state holds bare pointers into these vectors, so they must live until the tail of the
    // output has been copied below.
    std::vector<uint8_t> window(window_bytes + window_slack), l_buf(lit_bufsize), out(4096);
    std::vector<uint16_t> prev(wsize), head(hash_size), d_buf(dist_bufsize);
    s->window = window.data();
    s->prev = prev.data();
    s->head = head.data();
    s->l_buf = l_buf.data();
    s->d_buf = d_buf.data();
    s->level = level;
    s->out = out.data();
    s->out_size = unsigned(out.size());
    s->out_index = 0;
    s->out_flush = flush_host;
    s->read = read_host;
    deflate_input = &input;
    deflate_pos = 0;
    deflated d{};
    current_sink = &d.out;
    d.ok = deflate_run(*s);
    d.out.append(reinterpret_cast<char *>(s->out), s->out_index);
    // Read after the run, which settles it: with 0 the output is the input itself, not a deflate
    // stream.
    d.method = s->method;
    return d;
}

} // namespace core
