// Error codes of the file services: the per-call mapping DOS applies, the
// extended error of 59h, and critical errors raised through int 24h.
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fs_state.h"
#include "machine_state.h"
#include "talmora/critical_error.h"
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
    {dos::error_invalid_function, 0x07, 0x04, 0x01},  {dos::error_file_not_found, 0x08, 0x03, 0x02},
    {dos::error_path_not_found, 0x08, 0x03, 0x02},    {dos::error_too_many_open_files, 0x01, 0x04, 0x01},
    {dos::error_access_denied, 0x03, 0x03, 0x02},     {dos::error_invalid_handle, 0x07, 0x04, 0x01},
    {dos::error_not_enough_memory, 0x01, 0x04, 0x05}, {dos::error_invalid_access, 0x07, 0x04, 0x01},
    {dos::error_invalid_drive, 0x08, 0x03, 0x02},     {dos::error_current_directory, 0x03, 0x03, 0x02},
    {dos::error_not_same_device, 0x0D, 0x03, 0x02},   {dos::error_no_more_files, 0x08, 0x03, 0x02},
    {dos::error_write_protect, 0x0B, 0x07, 0x02},     {dos::error_not_ready, 0x0B, 0x07, 0x02},
    {dos::error_gen_failure, 0x0D, 0x04, 0x01},       {dos::error_handle_disk_full, 0x01, 0x04, 0x02},
    {dos::error_file_exists, 0x0C, 0x03, 0x02},       {dos::error_fail_i24, 0x0D, 0x04, 0x01},
    {dos::error_invalid_parameter, 0x07, 0x04, 0x01},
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

dos::err host_error(int e, dos::err otherwise)
{
    switch (e) {
    case ENOENT: return dos::error_file_not_found;
    case ENOTDIR: return dos::error_path_not_found;
    case ENAMETOOLONG: return dos::error_path_not_found;
    case ELOOP: return dos::error_path_not_found;
    case EMFILE:
    case ENFILE: return dos::error_too_many_open_files;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY: return dos::error_access_denied;
    case EBADF: return dos::error_invalid_handle;
    case ENOMEM: return dos::error_not_enough_memory;
    case EXDEV: return dos::error_not_same_device;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos::error_handle_disk_full;
    case EIO: return dos::error_gen_failure;
    case ENOEXEC: return dos::error_bad_format;
    case E2BIG: return dos::error_not_enough_memory;
    default: return otherwise;
    }
}

namespace {

// What the program's handler answered: Retry, or Fail (recorded); Abort
// ends the program, as 4Ch does, seen by its parent as termination type 2.
using critical::answer_abort, critical::answer_fail, critical::answer_ignore, critical::answer_retry;
constexpr uint8_t terminated_by_critical_error = 2; // 4Dh AH

int act_on(dos::regs &r, uint8_t code)
{
    // A critical error inside the handler (its own output to the device in
    // error, say) fails at once, as DOS does, instead of calling it again.
    static bool in_handler = false;
    set_extended(dos::err(code + dos::error_write_protect));
    uint8_t answer = answer_fail;
    if (!in_handler) {
        in_handler = true;
        if (machine::call_interrupt(0x24, r)) answer = uint8_t(r.ax & 0xFF);
        in_handler = false;
    }
    if (answer == answer_ignore) answer = answer_fail; // Ignore is not offered
    // an Abort while the program is already ending (its last writes) fails the call
    if (answer == answer_abort && machine::program_ending()) answer = answer_fail;
    if (answer == answer_retry) return critical_retry;
    if (answer == answer_fail) {
        set_extended(dos::error_fail_i24);
        return critical_failed;
    }
    machine::end_program(terminated_by_critical_error, 0);
}

// A character device's header in the memory image, for BP:SI: in the DOS
// data segment, never in the arena, where it would sit in the way of the
// program's block and outlive the program that first needed it.
mem::far_ptr device_header(const char *name)
{
    const mem::far_ptr header = mem::make_far(machine::dos_data_seg, machine::device_error_header);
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
        set_extended(dos::err(code + dos::error_write_protect));
        return critical_failed;
    }
    // A disk error: Retry and Fail allowed.
    uint8_t ah = uint8_t(critical::ah_retry_allowed | critical::ah_fail_allowed
                         | ((area & 3) << critical::ah_area_shift) | (writing ? critical::ah_writing : 0));
    dos::regs r;
    r.ax = uint16_t((ah << 8) | (drive & 0xFF));
    r.di = code;
    return act_on(r, code);
}

int device_error(const char *device, uint8_t code, bool writing)
{
    uint8_t ah = uint8_t(critical::ah_not_disk | critical::ah_retry_allowed | critical::ah_fail_allowed
                         | (writing ? critical::ah_writing : 0));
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
        if (critical_error(n, critical_not_ready, writing, 1) != critical_retry) return critical_failed;
    }
}

int drive_writable(int n)
{
    for (;;) {
        drive_entry *d = drive(n);
        if (!d || !d->read_only) return 0;
        if (critical_error(n, critical_write_protect, true, 3) != critical_retry) return critical_failed;
    }
}

} // namespace fs

dos::extended_error_info dos::extended_error() { return fs::last; }
