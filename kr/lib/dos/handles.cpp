// Files by handle: the per-handle flags, open with the long-name, extended
// or DOS-2 call, and writes in text mode.
#include <cstring>

#include "dos_layer.h"
#include "setup_block.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

// Opens, closes, reads, writes, seeks and stamps files by DOS handle, with a byte of flags for
// each of the first 20 handles. The flags of inherited handles are worked out at start-up; opening
// a file sets its entry and closing clears it. Only file_write acts on them, to seek to the end,
// expand line ends or excuse a device, so the table must be filled before the first such write.
uint8_t handle_flags[handle_count] = {0xC1, 0xC1, 0xC1};

void init_handle_flags()
{
    for (unsigned h = 0; h < 3; ++h) handle_flags[h] = handle_open | handle_device | handle_text;
    handle_flags[3] = handle_flags[4] = 0;
    // DOS is asked for the PSP only while psp_segment is still zero.
    const uint16_t psp_seg = psp_segment ? psp_segment : dos::get_psp();
    for (unsigned h = 5; h < handle_count; ++h) {
        if (mem::peek8(mem::make_far(psp_seg, uint16_t(psp::jft_at + h))) == psp::jft_closed) {
            handle_flags[h] = 0;
            continue;
        }
        uint16_t info = 0;
        handle_flags[h] = handle_open | handle_text;
        // If the query fails, the handle simply stays marked as a text file that is not a device.
        if (dos::ioctl_get_info(uint16_t(h), info) == 0 && (info & dos::info_device)) handle_flags[h] |= handle_device;
    }
}

namespace {

// Without long names and with the option set: open, create or create-new
// from the classic calls.
dos::err dos2_open(const char *path, uint16_t access, uint16_t attributes, uint16_t action, uint16_t &handle)
{
    uint16_t taken;
    // With neither bit set the file must already exist. Truncating goes to the create call, which
    // empties an existing file or makes a new one.
    if (!(action & (dos::action_truncate | dos::action_create))) return dos::open(path, uint8_t(access), handle);
    if (action & dos::action_truncate) return dos::create(path, attributes, handle);
    // Create new (10h), or open-or-create (11h): the file's attributes tell whether it exists.
    uint16_t attr;
    dos::err e = dos::get_attributes(path, attr);
    // For an existing file, action 11h opens it and 10h fails with "file exists".
    if (e == 0)
        return (action & dos::action_open) ? dos::open(path, uint8_t(access), handle)
                                           : dos::err(dos::error_file_exists);
    if (e == dos::error_file_not_found) return dos::create(path, attributes, handle);
    // Any other failure, such as a missing directory, is left to the extended open to judge.
    return dos::ext_open(path, access, attributes, action, handle, taken);
}

} // namespace

int file_open(const char *path, uint16_t access, uint16_t attributes, uint16_t action)
{
    uint16_t handle = 0, taken = 0;
    dos::err e;
    if (long_names_active == 0x71)
        e = dos::lfn_ext_open(path, access, attributes, action, handle, taken);
    else if (setup && (setup->system_options & option_dos2_open))
        e = dos2_open(path, access, attributes, action, handle);
    else
        e = dos::ext_open(path, access, attributes, action, handle, taken);
    if (e) return dosmaperr(e);
    // A handle of 20 or more has no entry in handle_flags, so it is given back to DOS before the
    // refusal; otherwise it would stay open with nobody knowing its number.
    if (handle >= handle_count) {
        dos::close(handle);
        return set_error(e_badf);
    }
    // A newly opened file carries no text flag, so file_write sends its bytes unchanged.
    handle_flags[handle] = handle_open;
    return handle;
}

int file_close(int handle)
{
    // The standard handles stay open whatever the caller asks.
    if (handle < 3 || handle >= int(handle_count)) {
        set_error(e_badf);
        return 0;
    }
    // The entry is cleared before the close, so it reads as closed even if DOS reports an error.
    handle_flags[handle] = 0;
    dos::err e = dos::close(uint16_t(handle));
    return e ? dosmaperr(e) : 0;
}

unsigned file_read(int handle, void *buffer, unsigned count)
{
    uint16_t got = 0;
    dos::err e = dos::read(uint16_t(handle), buffer, uint16_t(count), got);
    if (e) {
        dosmaperr(e);
        // A result of 0 can mean the end of the file as well as a failure.
        return 0;
    }
    return got;
}

unsigned file_write_raw(int handle, const void *buffer, unsigned count)
{
    uint16_t written = 0;
    dos::err e = dos::write(uint16_t(handle), buffer, uint16_t(count), written);
    if (e) {
        dosmaperr(e);
        return 0;
    }
    // DOS signals a full disk by a short count and no error. The caller gets 0 instead of the
    // partial count, and code 112 maps to e_nospc.
    if (written < count) {
        dosmaperr(112); // disk full
        return 0;
    }
    return count;
}

namespace {

// One write; on a failure or a short write kr_errno tells which.
bool write_chunk(int handle, const void *bytes, uint16_t n, uint16_t &written)
{
    written = 0;
    dos::err e = dos::write(uint16_t(handle), bytes, n, written);
    if (e) {
        written = 0;
        dosmaperr(e);
        return false;
    }
    if (written < n) {
        set_error(e_nospc);
        return false;
    }
    return true;
}

} // namespace

int file_write(int handle, const void *buffer, unsigned count)
{
    if (count == 0) return 0;
    if (handle < 0 || handle >= int(handle_count)) return set_error(e_badf);
    const uint8_t flags = handle_flags[handle];
    // The position is moved to the end before each write, so appended data lands there even after
    // a seek.
    if (flags & handle_append) {
        uint32_t pos;
        dos::seek(uint16_t(handle), 2, 0, pos);
    }
    const uint8_t *src = static_cast<const uint8_t *>(buffer);
    unsigned done = 0; // the caller's bytes that went out
    bool ok = true;
    if (flags & handle_text) {
        // Each chunk of up to 1,024 bytes can double with its CRs.
        uint8_t out[2048];
        uint16_t source_of[2048]; // how many source bytes are complete behind each output byte
        while (ok && done < count) {
            const unsigned take = count - done < 1024 ? count - done : 1024;
            unsigned n = 0;
            for (unsigned i = 0; i < take; ++i) {
                if (src[done + i] == '\n') {
                    source_of[n] = uint16_t(i);
                    out[n++] = '\r';
                }
                source_of[n] = uint16_t(i + 1);
                out[n++] = src[done + i];
            }
            uint16_t written;
            ok = write_chunk(handle, out, uint16_t(n), written);
            // Output bytes are turned back into source bytes. "a\nb" goes out as a, CR, LF, b with
            // source_of 1, 1, 2, 3; if only two bytes were written, done grows by 1, because the
            // line feed itself did not go out.
            done += written ? source_of[written - 1] : 0;
        }
    } else {
        uint16_t written;
        ok = write_chunk(handle, src, uint16_t(count), written);
        done = written;
    }
    // Partial progress wins over the error: the count is returned and kr_errno still holds the
    // reason for the stop.
    if (done) return int(done);
    if (ok) return 0;
    // A device that took nothing is not a failure when the data begins with 1Ah, Ctrl-Z.
    if ((flags & handle_device) && src[0] == 0x1A) return 0;
    return -1;
}

int64_t file_seek(int handle, int32_t offset, int origin)
{
    uint32_t pos = 0;
    dos::err e = dos::seek(uint16_t(handle), uint8_t(origin), offset, pos);
    if (e) return dosmaperr(e);
    // This position would look like -1 in 32 bits, so it is refused: the file is rewound to its
    // start and code 131 gives e_inval.
    if (pos == 0xFFFFFFFFu) {
        dos::seek(uint16_t(handle), 0, 0, pos);
        return dosmaperr(131);
    }
    return pos;
}

int file_get_time(int handle, file_time &out)
{
    dos::err e = dos::get_file_time(uint16_t(handle), out.time, out.date);
    return e ? dosmaperr(e) : 0;
}

int file_set_time(int handle, uint16_t time, uint16_t date)
{
    dos::err e = dos::set_file_time(uint16_t(handle), time, date);
    if (e) dosmaperr(e);
    // Failure returns the positive DOS code, not the -1 of file_get_time, so callers must test for
    // non-zero.
    return e;
}
