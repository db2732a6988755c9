// The EMS services over int 67h. A 57h move reads its region record from
// conventional memory, so each move writes one into a small far block.
#include "ems.h"

#include <cstring>

#include "dos_layer.h"
#include "talmora/dos.h"
#include "talmora/ems.h"
#include "talmora/machine.h"
#include "talmora/vector_table.h"

uint8_t ems_present = 0;
uint8_t ems_status_one = 0;
uint8_t ems_last_status = 0;

namespace {

constexpr uint8_t fn_status = 0x40, fn_page_counts = 0x42, fn_alloc = 0x43, fn_free = 0x45, fn_version = 0x46,
                  fn_move = 0x57;
constexpr uint16_t fake_page_count = 1024;
constexpr uint16_t ax_clear_store = 0x7100;
constexpr char signature[] = "EMMX";

dos::regs int67(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0, mem::far_ptr record = {})
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.dx = dx;
    r.ds = record.seg;
    r.si = record.off;
    if (!machine::call_interrupt(0x67, r)) r.ax = 0xFF00 | (ax & 0xFF); // nothing answers
    ems_last_status = uint8_t(r.ax >> 8);
    return r;
}

uint16_t function(uint8_t fn) { return uint16_t(fn << 8); }

int move_page(uint16_t handle, uint16_t page, mem::far_ptr buffer, bool to_conventional)
{
    const ems::region conventional{ems::conventional, 0, buffer.off, buffer.seg};
    const ems::region expanded{ems::expanded, handle, 0, page};
    const ems::move_record m{ems_page_bytes, to_conventional ? expanded : conventional,
                             to_conventional ? conventional : expanded};
    mem::far_ptr record = far_malloc(sizeof m);
    if (is_null(record)) return -1;
    mem::write_bytes(record, &m, sizeof m);
    dos::regs r = int67(uint16_t(function(fn_move) | ems::op_move), 0, 0, record);
    far_free(record);
    return ems_last_status == 0 && (r.ax >> 8) == 0 ? 0 : -1;
}

} // namespace

void ems_init()
{
    ems_present = 0;
    ems_status_one = 0;
    mem::far_ptr v = ivt::unpack(mem::peek32(ivt::entry(0x67)));
    const uint8_t *name = mem::at(mem::make_far(v.seg, device_header::name_at), sizeof signature - 1);
    if (!name || std::memcmp(name, signature, sizeof signature - 1) != 0) return;
    if (ems_version() < ems::version_bcd) return;
    ems_present = 1;
    ems_status_one = int67(function(fn_status)).ax == 0x0001;
}

uint8_t ems_version()
{
    dos::regs r = int67(function(fn_version));
    return (r.ax >> 8) == 0 ? uint8_t(r.ax) : 0;
}

uint16_t ems_pages()
{
    if (ems_status_one) return fake_page_count;
    dos::regs r = int67(function(fn_page_counts));
    return (r.ax >> 8) == 0 ? r.bx : 0;
}

uint16_t ems_alloc(uint16_t pages)
{
    dos::regs r = int67(function(fn_alloc), pages);
    return (r.ax >> 8) == 0 ? r.dx : ems_no_handle;
}

int ems_free(uint16_t handle) { return (int67(function(fn_free), 0, handle).ax >> 8) == 0 ? 0 : -1; }

int ems_move_to(uint16_t handle, uint16_t page, mem::far_ptr buffer) { return move_page(handle, page, buffer, true); }

int ems_move_from(uint16_t handle, uint16_t page, mem::far_ptr buffer)
{
    return move_page(handle, page, buffer, false);
}

bool ems_driver_cleared(uint16_t handle) { return ems_status_one && (int67(ax_clear_store, 0, handle).ax >> 8) == 0; }
