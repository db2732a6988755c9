// Expanded memory (EMS 4.0) in the machine's EMS pages: the handle table and
// the owner of each page live in the shared machine, so a handle outlives
// the program that allocated it, as with a real driver. There is no page
// frame: programs reach their pages through 57h moves.
#include "talmora/ems.h"

#include <cstring>
#include <vector>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

namespace ems {

namespace {

constexpr uint32_t one_mb = 0x100000;

machine::ems_handle *handle_of(uint16_t handle)
{
    machine::state &s = machine::st();
    if (handle == 0 || handle >= machine::ems_handles || !s.ems[handle].used) return nullptr;
    return &s.ems[handle];
}

unsigned free_pages()
{
    const machine::state &s = machine::st();
    unsigned n = 0;
    for (unsigned p = 0; p < s.ems_pages; p++) n += s.ems_owner[p] == 0;
    return n;
}

// Host bytes of logical page `logical` of handle h (which has it).
uint8_t *page_of(uint16_t h, unsigned logical)
{
    const machine::state &s = machine::st();
    unsigned k = 0;
    for (unsigned p = 0; p < s.ems_pages; p++)
        if (s.ems_owner[p] == h && k++ == logical) return machine::ems_pool() + size_t(p) * page_bytes;
    return nullptr;
}

// One region of a move, checked: where it starts (a linear address for
// conventional memory, a byte in the handle's pages for expanded memory).
struct side {
    uint8_t type;
    uint16_t handle;
    uint32_t start;
};

uint8_t check(const region &r, uint32_t length, side &out)
{
    out = side{r.type, r.handle, 0};
    if (r.type == conventional) {
        out.start = (uint32_t(r.seg_page) << 4) + r.offset;
        return out.start + length > one_mb ? wraps_past_1mb : ok;
    }
    if (r.type != expanded) return bad_memory_type;
    const machine::ems_handle *h = handle_of(r.handle);
    if (!h) return bad_handle;
    if (r.offset >= page_bytes) return offset_past_page;
    if (r.seg_page >= h->pages) return bad_logical_page;
    out.start = uint32_t(r.seg_page) * page_bytes + r.offset;
    return out.start + length > uint32_t(h->pages) * page_bytes ? past_handle_pages : ok;
}

// Calls fn(host bytes, count) over the region piece by piece (an expanded
// region's pages need not lie together in the pool).
template <typename F>
void each_piece(const side &sd, uint32_t length, F fn)
{
    if (sd.type == conventional) {
        if (length) fn(mem::at_linear(sd.start, length), length);
        return;
    }
    uint32_t at = sd.start;
    while (length) {
        uint32_t in_page = at % page_bytes, n = page_bytes - in_page;
        if (n > length) n = length;
        fn(page_of(sd.handle, at / page_bytes) + in_page, n);
        at += n;
        length -= n;
    }
}

void read_side(const side &sd, uint32_t length, uint8_t *to)
{
    each_piece(sd, length, [&](const uint8_t *p, uint32_t n) {
        std::memcpy(to, p, n);
        to += n;
    });
}

void write_side(const side &sd, uint32_t length, const uint8_t *from)
{
    each_piece(sd, length, [&](uint8_t *p, uint32_t n) {
        std::memcpy(p, from, n);
        from += n;
    });
}

} // namespace

bool installed()
{
    const machine::state &s = machine::st();
    return s.ems_pages != 0 && machine::ems_pool();
}

uint8_t status() { return installed() ? ok : internal_error; }

uint8_t version(uint8_t &bcd)
{
    bcd = 0;
    if (!installed()) return internal_error;
    bcd = version_bcd;
    return ok;
}

uint8_t page_counts(uint16_t &free, uint16_t &total)
{
    free = total = 0;
    if (!installed()) return internal_error;
    total = machine::st().ems_pages;
    free = uint16_t(free_pages());
    return ok;
}

uint8_t alloc(uint16_t pages, uint16_t &handle)
{
    handle = 0;
    if (!installed()) return internal_error;
    machine::state &s = machine::st();
    if (pages == 0) return zero_pages;
    if (pages > s.ems_pages) return more_than_exist;
    if (pages > free_pages()) return more_than_free;
    unsigned h = 1;
    while (h < machine::ems_handles && s.ems[h].used) h++;
    if (h == machine::ems_handles) return no_handles;
    s.ems[h] = machine::ems_handle{1, pages};
    uint8_t *pool = machine::ems_pool();
    for (unsigned p = 0, taken = 0; taken < pages; p++)
        if (!s.ems_owner[p]) {
            s.ems_owner[p] = uint8_t(h);
            std::memset(pool + size_t(p) * page_bytes, 0, page_bytes);
            taken++;
        }
    handle = uint16_t(h);
    return ok;
}

uint8_t release(uint16_t handle)
{
    if (!installed()) return internal_error;
    machine::ems_handle *h = handle_of(handle);
    if (!h) return bad_handle;
    machine::state &s = machine::st();
    for (unsigned p = 0; p < s.ems_pages; p++)
        if (s.ems_owner[p] == handle) s.ems_owner[p] = 0;
    *h = machine::ems_handle{};
    return ok;
}

uint8_t move(uint8_t op, const move_record &m)
{
    if (!installed()) return internal_error;
    if (op != op_move && op != op_exchange) return bad_subfunction;
    if (m.length > one_mb) return length_over_1mb;
    side src, dst;
    if (uint8_t e = check(m.src, m.length, src)) return e;
    if (uint8_t e = check(m.dst, m.length, dst)) return e;
    // Regions in one space (conventional memory, or one handle's pages) may overlap.
    bool overlap = src.type == dst.type && (src.type == conventional || src.handle == dst.handle) && m.length
        && src.start < dst.start + m.length && dst.start < src.start + m.length;
    if (overlap && op == op_exchange) return overlap_exchange;
    std::vector<uint8_t> a(m.length);
    read_side(src, m.length, a.data());
    if (op == op_exchange) {
        std::vector<uint8_t> b(m.length);
        read_side(dst, m.length, b.data());
        write_side(src, m.length, b.data());
    }
    write_side(dst, m.length,
               a.data()); // through a copy: an overlapping move comes out as if made in the safe direction
    return overlap ? overlap_moved : ok;
}

void service(dos::regs &r)
{
    uint8_t e = bad_function;
    switch (r.ax >> 8) {
    case 0x40: e = status(); break;
    case 0x42: e = page_counts(r.bx, r.dx); break;
    case 0x43: {
        uint16_t h;
        e = alloc(r.bx, h);
        if (e == ok) r.dx = h;
        break;
    }
    case 0x45: e = release(r.dx); break;
    case 0x46: {
        uint8_t bcd;
        e = version(bcd);
        r.ax = uint16_t((r.ax & 0xFF00) | bcd);
        break;
    }
    case 0x57: {
        move_record m;
        e = mem::read_bytes(mem::make_far(r.ds, r.si), &m, sizeof m) ? move(uint8_t(r.ax), m) : uint8_t(internal_error);
        break;
    }
    default: break;
    }
    r.ax = uint16_t(e << 8 | (r.ax & 0xFF));
}

} // namespace ems
