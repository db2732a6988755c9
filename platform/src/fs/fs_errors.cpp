// Error codes of the file services: the per-call mapping DOS applies, the
// extended error of 59h, and critical errors raised through int 24h.
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fs_state.h"
#include "machine_state.h"
#include "talmora/device_header.h"
#include "talmora/memory.h"
#include "talmora/machine.h"

namespace fs {

dos::extended_error_info last;

namespace {

struct error_facts {
    dos::err code;
    uint8_t error_class, action, locus;
};

// Class, suggested action and locus of the codes the file services raise.
const error_facts facts[] = {
    {0x01, 0x07, 0x04, 0x01}, {0x02, 0x08, 0x03, 0x02}, {0x03, 0x08, 0x03, 0x02}, {0x04, 0x01, 0x04, 0x01},
    {0x05, 0x03, 0x03, 0x02}, {0x06, 0x07, 0x04, 0x01}, {0x08, 0x01, 0x04, 0x05}, {0x0C, 0x07, 0x04, 0x01},
    {0x0F, 0x08, 0x03, 0x02}, {0x10, 0x03, 0x03, 0x02}, {0x11, 0x0D, 0x03, 0x02}, {0x12, 0x08, 0x03, 0x02},
    {0x13, 0x0B, 0x07, 0x02}, {0x15, 0x0B, 0x07, 0x02}, {0x1F, 0x0D, 0x04, 0x01}, {0x27, 0x01, 0x04, 0x02},
    {0x50, 0x0C, 0x03, 0x02}, {0x53, 0x0D, 0x04, 0x01}, {0x57, 0x07, 0x04, 0x01},
};

} // namespace

void set_extended(dos::err code)
{
    last = dos::extended_error_info{};
    last.code = code;
    last.error_class = 0x0D;
    last.action = 0x04;
    last.locus = 0x01;
    for (const auto &f : facts) {
        if (f.code == code) {
            last.error_class = f.error_class;
            last.action = f.action;
            last.locus = f.locus;
            break;
        }
    }
}

dos::err fail(dos::err code, std::initializer_list<dos::err> allowed)
{
    if (code == 0) return 0;
    set_extended(code);
    if (allowed.size() == 0) return code;
    for (dos::err a : allowed)
        if (a == code) return code;
    return *(allowed.end() - 1);
}

dos::err host_error(int e)
{
    switch (e) {
    case ENOENT: return 0x02;
    case ENOTDIR: return 0x03;
    case ENAMETOOLONG: return 0x03;
    case ELOOP: return 0x03;
    case EMFILE:
    case ENFILE: return 0x04;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY: return 0x05;
    case EBADF: return 0x06;
    case ENOMEM: return 0x08;
    case EXDEV: return 0x11;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 0x27;
    case EIO: return 0x1F;
    default: return 0x1F;
    }
}

namespace {

// What the program's handler answered: Retry, or Fail (recorded); Abort
// ends the program, as 4Ch does, seen by its parent as termination type 2.
int act_on(dos::regs &r, uint8_t code)
{
    set_extended(dos::err(code + 0x13));
    uint8_t answer = machine::call_interrupt(0x24, r) ? uint8_t(r.ax & 0xFF) : 3;
    if (answer == 0) answer = 3; // Ignore is not offered: Fail
    if (answer == 1) return crit_retry;
    if (answer == 3) {
        set_extended(0x53);
        return crit_failed;
    }
    machine::state &s = machine::st();
    s.term_pid = getpid();
    s.term_type = 2;
    std::exit(0);
}

// A character device's header in the memory image, for BP:SI.
mem::far_ptr device_header(const char *name)
{
    static mem::far_ptr header;
    if (!header.seg) {
        uint16_t seg = 0, largest = 0;
        if (dos::alloc((sizeof(device_header::layout) + 15) / 16, seg, largest) != 0) return header;
        header = mem::make_far(seg, 0);
    }
    device_header::layout h{};
    h.next = device_header::end_of_chain;
    h.attr = device_header::attr_character;
    std::memset(h.name, ' ', sizeof h.name);
    std::memcpy(h.name, name, std::min<size_t>(std::strlen(name), sizeof h.name));
    mem::write_bytes(header, &h, sizeof h);
    return header;
}

} // namespace

bool critical_errors_off = false;

int critical_error(int drive, uint8_t code, bool writing, uint8_t area)
{
    if (critical_errors_off) {
        set_extended(dos::err(code + 0x13));
        return crit_failed;
    }
    // A disk error: Retry and Fail allowed.
    uint8_t ah = uint8_t(0x18 | ((area & 3) << 1) | (writing ? 1 : 0));
    dos::regs r;
    r.ax = uint16_t((ah << 8) | (drive & 0xFF));
    r.di = code;
    return act_on(r, code);
}

int device_error(const char *device, uint8_t code, bool writing)
{
    uint8_t ah = uint8_t(0x80 | 0x18 | (writing ? 1 : 0));
    dos::regs r;
    r.ax = uint16_t(ah << 8);
    r.di = code;
    mem::far_ptr h = device_header(device);
    r.bp = h.seg;
    r.si = h.off;
    return act_on(r, code);
}

int drive_ready(int n, bool writing)
{
    for (;;) {
        drive_entry *d = drive(n);
        if (!d) return 0;
        // A removable drive (floppy, CD) whose host directory is missing has no disk in it.
        bool ready = !d->not_ready && d->root[0] != 0;
        if (ready && (d->kind == kind_floppy || d->kind == kind_cdfs)) ready = access(d->root, F_OK) == 0;
        if (ready) return 0;
        if (critical_error(n, 0x02, writing, 1) != crit_retry) return crit_failed;
    }
}

int drive_writable(int n)
{
    for (;;) {
        drive_entry *d = drive(n);
        if (!d || !d->read_only) return 0;
        if (critical_error(n, 0x00, true, 3) != crit_retry) return crit_failed;
    }
}

} // namespace fs

dos::extended_error_info dos::extended_error() { return fs::last; }
