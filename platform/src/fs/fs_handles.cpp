// DOS handles: open, create, extended open, read, write, seek, close, dup,
// commit and file times, over host descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fs.h"
#include "fs_attrs.h"
#include "fs_handles.h"
#include "fs_error_lists.h"
#include "fs_resolve.h"
#include "host_calls.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace fs {

namespace {

// Never destroyed: the C runtime still closes its files while the program exits.
handle_rec (&table)[max_handles] = *new handle_rec[1][max_handles]();
bool scanned = false;
int console_in = -1, console_out = -1;

bool fd_open(int fd) { return fcntl(fd, F_GETFD) != -1; }

// A terminal that hands over whole edited lines (a program reading keys
// one by one puts it out of line mode).
bool in_line_mode(int fd)
{
    struct termios t;
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON);
}

uint8_t device_of_fd(int fd)
{
    struct stat st, null_st;
    if (host::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
    if (stat("/dev/null", &null_st) == 0 && st.st_rdev == null_st.st_rdev) return dev_nul;
    return dev_con;
}

void mirror_jft(int h)
{
    uint16_t seg = machine::psp();
    if (!seg) return;
    if (uint8_t *jft = mem::at(psp::jft(seg), max_handles)) jft[h] = table[h].used ? uint8_t(h) : psp::jft_closed;
}

// The drive whose host directory holds the file, or no_drive: a pipe, a
// terminal or a file outside every drive (standard handles the host opened)
// is on none, so no drive's words (ro, full) apply to it.
uint8_t drive_of_host_path(const std::string &host)
{
    for (int n = 0; !host.empty() && n < 26; ++n) {
        drive_entry *d = drive(n);
        if (!d || !d->root[0]) continue;
        size_t len = std::strlen(d->root);
        if (host.compare(0, len, d->root) == 0 && (host.size() == len || host[len] == '/' || d->root[len - 1] == '/'))
            return uint8_t(n);
    }
    return no_drive;
}

// Takes the DOS handles this process inherited: host descriptors 0-19 that
// are open and not close-on-exec.
void scan_inherited()
{
    if (scanned) return;
    scanned = true;
    for (int h = 0; h < max_handles; ++h) {
        int flags = fcntl(h, F_GETFD);
        if (flags == -1 || (flags & FD_CLOEXEC)) continue;
        handle_rec &r = table[h];
        r = handle_rec{};
        r.used = 1;
        int fl = fcntl(h, F_GETFL);
        int acc = fl & O_ACCMODE;
        r.access = acc == O_RDONLY ? 0 : acc == O_WRONLY ? 1 : 2;
        r.device = device_of_fd(h);
        if (!r.device) {
            char link[64], buf[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", h);
            ssize_t n = readlink(link, buf, sizeof buf - 1);
            if (n > 0) r.host.assign(buf, size_t(n));
        }
        r.drive = drive_of_host_path(r.host);
        mirror_jft(h);
    }
}

bool check_access(const struct stat &st) { return (st.st_mode & S_IWUSR) != 0; }

int host_flags(int access) { return access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR; }

// The machine's clock stamps files that DOS programs write, so a fixed or
// moved DOS clock gives stable file dates.
void stamp_written(handle_rec &r, int fd)
{
    if (r.time_set) {
        struct timespec ts[2];
        ts[0].tv_nsec = UTIME_OMIT;
        ts[1].tv_sec = unpack_time(r.time, r.date);
        ts[1].tv_nsec = 0;
        futimens(fd, ts);
        return;
    }
    if (!r.written) return;
    long long now = machine::clock_now();
    long long host = (long long)::time(nullptr);
    if (now - host > 2 || host - now > 2) {
        struct timespec ts[2];
        ts[0].tv_nsec = UTIME_OMIT;
        ts[1].tv_sec = time_t(now);
        ts[1].tv_nsec = 0;
        futimens(fd, ts);
    }
}

struct open_request {
    int access = 0;
    bool inherit = true;
    bool lfn = false;
    uint16_t attr = 0;
    uint16_t action = dos::action_open;
};

// The common road of 3Ch, 3Dh, 5Bh, 6C00h and 716Ch.
dos::err do_open(const char *path, const open_request &q, std::initializer_list<dos::err> allowed, uint16_t &h,
                 uint16_t &taken)
{
    scan_inherited();
    bool may_change = q.access != 0 || (q.action & (dos::action_truncate | dos::action_create));
    dos_target t;
    dos::err e = resolve(path, may_change ? rf_writing : rf_none, t);
    if (e) return finish(e, allowed);
    drive_entry *d = drive(t.drive);
    if (q.lfn && d->no_lfn) return dos::lfn_unsupported;
    if (!q.lfn && !t.device && beyond_classic_limit(t)) return finish(dos::error_path_not_found, allowed);
    handle_rec rec{};
    rec.access = uint8_t(q.access);
    rec.drive = uint8_t(t.drive);
    if (t.device) {
        int fd = open_device(t.device, q.access);
        if (fd < 0) return finish(dos::error_access_denied, allowed);
        rec.device = t.device;
        taken = 1;
        return finish(install(fd, rec, q.inherit, h), allowed);
    }
    if (t.is_root() || (t.exists && t.is_dir)) return finish(dos::error_access_denied, allowed);
    int flags = host_flags(q.access) | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    if (t.exists) {
        if ((q.action & dos::action_if_exists_mask) == dos::action_fail_if_exists)
            return finish(dos::error_file_exists, allowed);
        bool truncate = (q.action & dos::action_if_exists_mask) == dos::action_truncate;
        if (truncate || q.access != 0) {
            if (t.outside || !check_access(t.st)) return finish(dos::error_access_denied, allowed);
            if (drive_writable(t.drive)) return finish(use_fallback_error, allowed);
        }
        if (truncate) {
            flags = (flags & ~O_ACCMODE) | (q.access == 0 ? O_RDWR : host_flags(q.access)) | O_TRUNC;
            taken = 3;
        } else {
            taken = 1;
        }
        // Non-blocking, so a FIFO or another special host file cannot hang the
        // open; only regular files are DOS files.
        int fd = host::open(t.open_path().c_str(), flags | O_NONBLOCK);
        if (fd < 0) return finish(errno == ENXIO ? dos::err(dos::error_access_denied) : host_error(errno), allowed);
        struct stat fst;
        if (host::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
            host::close(fd);
            return finish(dos::error_access_denied, allowed);
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        rec.host = t.open_path();
        rec.written = truncate;
        e = install(fd, rec, q.inherit, h);
        if (!e && truncate) mark_archive(rec.host);
        return finish(e, allowed);
    }
    if (!(q.action & dos::action_create)) return finish(dos::error_file_not_found, allowed);
    if (!is_creatable(t.name, !q.lfn && d->no_lfn)) return finish(dos::error_path_not_found, allowed);
    if (q.attr & (dos::attr_volume | dos::attr_directory)) return finish(dos::error_access_denied, allowed);
    if (drive_writable(t.drive)) return finish(use_fallback_error, allowed);
    flags = (flags & ~O_ACCMODE) | O_RDWR | O_CREAT | O_EXCL;
    std::string host = t.host();
    int fd = host::open(host.c_str(), flags, 0666);
    if (fd < 0) return finish(errno == EEXIST ? dos::err(dos::error_file_exists) : host_error(errno), allowed);
    forget_dir(t.dir_host);
    remember_new_alias(t.dir_host, t.name);
    store_attributes(host, uint8_t((q.attr & dos::attr_kept) | dos::attr_archive));
    rec.host = host;
    rec.written = 1;
    if (q.access == 0) rec.access = 2;
    taken = 2;
    return finish(install(fd, rec, q.inherit, h), allowed);
}

} // namespace

bool started_from_host = false;

handle_rec *handle(uint16_t h)
{
    scan_inherited();
    if (h >= max_handles || !table[h].used) return nullptr;
    return &table[h];
}

dos::err install(int fd, const handle_rec &rec, bool inherit, uint16_t &h)
{
    scan_inherited();
    for (int n = 0; n < max_handles; ++n) {
        if (table[n].used) continue;
        if (n != fd && fd_open(n)) continue; // a host descriptor that is not a DOS handle
        if (n != fd) {
            if (dup3(fd, n, inherit ? 0 : O_CLOEXEC) < 0) continue;
            host::close(fd);
        } else {
            fcntl(n, F_SETFD, inherit ? 0 : FD_CLOEXEC);
        }
        table[n] = rec;
        table[n].used = 1;
        h = uint16_t(n);
        mirror_jft(n);
        return 0;
    }
    host::close(fd);
    return dos::error_too_many_open_files;
}

int open_device(uint8_t id, int access)
{
    int flags = host_flags(access) | O_CLOEXEC | O_NOCTTY;
    if (id == dev_con) {
        int fd = host::open("/dev/tty", flags);
        if (fd >= 0) return fd;
        int base = access == 0 ? console_in : console_out;
        if (base < 0) base = access == 0 ? 0 : 1;
        return fcntl(base, F_DUPFD_CLOEXEC, max_handles);
    }
    const fs_state &st = state();
    if ((id == dev_prn || id == dev_lpt1) && st.printer_file[0] && access != 0)
        return host::open(st.printer_file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    return host::open("/dev/null", flags);
}

void init_process()
{
    // The terminal the program started on, for CON when there is no /dev/tty.
    if (console_in < 0 && fd_open(0)) console_in = fcntl(0, F_DUPFD_CLOEXEC, max_handles);
    if (console_out < 0 && fd_open(1)) console_out = fcntl(1, F_DUPFD_CLOEXEC, max_handles);
    // A program started from Linux has DOS handles 0-2 only: other host
    // descriptors it was given are no DOS files, and its children never get them.
    if (started_from_host)
        for (int fd = 3; fd < max_handles; ++fd) {
            int flags = fcntl(fd, F_GETFD);
            if (flags != -1 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        }
    scanned = false;
    for (auto &r : table) r = handle_rec{};
    scan_inherited();
    // Handles 3 (AUX) and 4 (PRN) exist in every DOS program.
    for (int h = 3; h <= 4; ++h) {
        if (table[h].used || fd_open(h)) continue;
        int fd = open_device(h == 3 ? dev_aux : dev_prn, h == 3 ? 2 : 1);
        if (fd < 0) continue;
        handle_rec rec{};
        rec.access = uint8_t(h == 3 ? 2 : 1);
        rec.device = h == 3 ? dev_aux : dev_prn;
        uint16_t got;
        install(fd, rec, true, got);
    }
}

} // namespace fs

namespace dos {

using namespace fs;

err create(const char *path, uint16_t attr, uint16_t &handle)
{
    open_request q;
    q.access = 2;
    q.attr = attr;
    q.action = dos::action_truncate | dos::action_create;
    uint16_t taken;
    return do_open(path, q, errors_of::create, handle, taken);
}

err create_new(const char *path, uint16_t attr, uint16_t &handle)
{
    open_request q;
    q.access = 2;
    q.attr = attr;
    q.action = dos::action_create;
    uint16_t taken;
    return do_open(path, q, errors_of::create_new, handle, taken);
}

err open(const char *path, uint8_t mode, uint16_t &handle)
{
    if ((mode & dos::open_access_mask) > 2) return fail(dos::error_invalid_access);
    open_request q;
    q.access = mode & dos::open_access_mask;
    q.inherit = !(mode & dos::open_no_inherit);
    uint16_t taken;
    return do_open(path, q, errors_of::open, handle, taken);
}

namespace {

err ext_open_common(const char *path, uint16_t mode, uint16_t attr, uint16_t action, bool lfn, uint16_t &handle,
                    uint16_t &taken)
{
    int access = mode & dos::open_access_mask;
    if (access == 4) access = 0; // read-only without updating the access time
    if (access > 2) return fail(dos::error_invalid_access);
    uint8_t exists = action & dos::action_if_exists_mask, missing = action >> 4;
    if (exists > 2 || missing > 1 || (action & 0xFF00)) return fail(dos::error_invalid_function);
    open_request q;
    q.access = access;
    q.inherit = !(mode & dos::open_no_inherit);
    q.attr = attr;
    q.action = action;
    q.lfn = lfn;
    taken = 0;
    critical_errors_off = (mode & dos::open_no_critical_errors) != 0;
    err e = do_open(path, q, errors_of::ext_open, handle, taken);
    critical_errors_off = false;
    return e;
}

} // namespace

err ext_open(const char *path, uint16_t mode, uint16_t attr, uint16_t action, uint16_t &handle, uint16_t &taken)
{
    return ext_open_common(path, mode, attr, action, false, handle, taken);
}

err lfn_ext_open(const char *path, uint16_t mode, uint16_t attr, uint16_t action, uint16_t &handle, uint16_t &taken)
{
    return ext_open_common(path, mode, attr, action, true, handle, taken);
}

err close(uint16_t h)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (!r->device) stamp_written(*r, h);
    // The handle is gone either way; a failing host close (data the host
    // could not write back) is still reported, so a caller never takes a
    // lost write for a saved file.
    int closed = host::close(h);
    int e = errno;
    *r = handle_rec{};
    mirror_jft(h);
    if (closed != 0 && e != EINTR) return fail(host_error(e));
    return 0;
}

err read(uint16_t h, void *buf, uint16_t count, uint16_t &got)
{
    got = 0;
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (r->access == 1) return fail(dos::error_access_denied);
    if (r->device == dev_nul || count == 0) return 0;
    auto *out = static_cast<uint8_t *>(buf);
    if (r->pending_lf) {
        // The LF of a console line that ended in CR LF, owed from the last read.
        r->pending_lf = 0;
        out[0] = '\n';
        got = 1;
        return 0;
    }
    ssize_t n;
    for (;;) {
        n = host::read(h, buf, count);
        if (n >= 0) break;
        if (errno != EINTR) return fail(host_error(errno), errors_of::read_write);
        // A Ctrl-C that broke the wait reaches int 23h now, as DOS checks for
        // it while it reads the console; the read goes on when the handler does.
        if (r->device == dev_con)
            machine::poll_break();
        else
            machine::break_check_point();
    }
    got = uint16_t(n);
    // The terminal's line mode gives "text\n"; DOS's console gives "text\r\n",
    // and a line that starts with Ctrl-Z is the end of input.
    if (r->device == dev_con && !r->raw && n > 0 && in_line_mode(h)) {
        if (out[0] == 0x1A) {
            got = 0;
            return 0;
        }
        if (out[n - 1] == '\n' && (n == 1 || out[n - 2] != '\r')) {
            out[n - 1] = '\r';
            if (n < count) {
                out[n] = '\n';
                got = uint16_t(n + 1);
            } else
                r->pending_lf = 1;
        }
    }
    return 0;
}

// Writes len bytes of buf to the host descriptor, retrying after signals:
// done counts what went out; 0, or the errno of the write that stopped it
// (0 as well when the host took nothing more).
static int write_all(int fd, const void *buf, size_t len, size_t &done)
{
    done = 0;
    while (done < len) {
        ssize_t n = host::write(fd, static_cast<const uint8_t *>(buf) + done, len - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        done += size_t(n);
    }
    return 0;
}

err write(uint16_t h, const void *buf, uint16_t count, uint16_t &written)
{
    written = 0;
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (r->access == 0) return fail(dos::error_access_denied);
    if (r->device) {
        if (r->device == dev_nul) {
            written = count;
            return 0;
        }
        while ((r->device == dev_prn || r->device == dev_lpt1) && count && state().printer_out_of_paper)
            if (device_error(device_name(r->device), critical_out_of_paper, true) != critical_retry)
                return dos::error_access_denied;
        size_t len = count;
        if (!r->raw) {
            const void *z = std::memchr(buf, 0x1A, count);
            if (z) len = size_t(static_cast<const uint8_t *>(z) - static_cast<const uint8_t *>(buf));
        }
        size_t done = 0;
        if (r->device == dev_con) { // the console's teletype: the screen model, and the terminal's text
            machine::poll_break();  // DOS looks for Ctrl-C on console output, BREAK on or off
            done = bios::console_write(h, static_cast<const uint8_t *>(buf), len);
        } else {
            write_all(h, buf, len, done); // a device takes what it can
        }
        written = uint16_t(done);
        return 0;
    }
    drive_entry *d = drive(r->drive);
    if (d && d->read_only && drive_writable(r->drive)) return finish(use_fallback_error, errors_of::read_write);
    off_t pos = host::lseek(h, 0, SEEK_CUR);
    if (pos < 0 && errno == ESPIPE) {
        // An inherited pipe or socket (a redirected standard handle): a stream without positions.
        size_t done = 0;
        int e = write_all(h, buf, count, done);
        if (e && !done) return fail(host_error(e), errors_of::read_write);
        written = uint16_t(done);
        return 0;
    }
    struct stat st;
    if (pos < 0 || host::fstat(h, &st) != 0) return fail(host_error(errno), errors_of::read_write);
    if (count == 0) {
        // Sets the end of the file here; growing it must find the room.
        if (host::ftruncate(h, pos) != 0) return fail(host_error(errno), errors_of::read_write);
        if (pos > st.st_size) {
            int e = (d && d->disk_full) ? ENOSPC : posix_fallocate(h, st.st_size, pos - st.st_size);
            if (e) {
                if (host::ftruncate(h, st.st_size) != 0) {}
                return fail(dos::error_handle_disk_full, errors_of::read_write);
            }
        }
        r->written = 1;
        mark_archive(r->host);
        return 0;
    }
    size_t len = count;
    if (d && d->disk_full) len = pos >= st.st_size ? 0 : std::min<size_t>(len, size_t(st.st_size - pos));
    size_t done = 0;
    int e = write_all(h, buf, len, done);
    // A full disk is a short write, as DOS reports it; other failures are errors.
    if (e && e != ENOSPC && e != EDQUOT && !done) return fail(host_error(e), errors_of::read_write);
    written = uint16_t(done);
    if (done && !r->written) {
        r->written = 1;
        mark_archive(r->host);
    }
    return 0;
}

err seek(uint16_t h, uint8_t whence, int32_t offset, uint32_t &pos)
{
    pos = 0;
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (whence > 2) return fail(dos::error_invalid_function);
    if (r->device) return 0;
    off_t off = whence == 0 ? off_t(uint32_t(offset)) : off_t(offset);
    off_t n = host::lseek(h, off, whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
    if (n < 0) return fail(dos::error_seek, errors_of::seek);
    pos = uint32_t(n);
    return 0;
}

err dup(uint16_t h, uint16_t &copy)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    int fd = fcntl(h, F_DUPFD_CLOEXEC, max_handles);
    if (fd < 0) return fail(dos::error_too_many_open_files);
    handle_rec rec = *r;
    return fail(install(fd, rec, true, copy), errors_of::dup);
}

err force_dup(uint16_t h, uint16_t target)
{
    handle_rec *r = fs::handle(h);
    if (!r || target >= max_handles) return fail(dos::error_invalid_handle);
    if (target == h) return 0;
    if (!table[target].used && fd_open(target)) return fail(dos::error_too_many_open_files); // not ours to replace
    if (table[target].used) dos::close(target);
    if (dup2(h, target) < 0) return fail(dos::error_too_many_open_files);
    table[target] = *r;
    table[target].used = 1;
    mirror_jft(target);
    return 0;
}

err commit(uint16_t h)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    // Data the host could not put on the disk is a failed commit.
    if (!r->device && host::fsync(h) != 0) return fail(host_error(errno));
    return 0;
}

namespace {

// 5Ch on the host: a lock of the open file description, so that it is the
// handle's (DOS's record locks belong to the handle's file, not the
// process) and goes when the handle is closed or the program dies.
err lock_range(uint16_t h, uint32_t offset, uint32_t length, short type)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(error_invalid_handle);
    if (r->device) return 0; // devices have no records to lock
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    if (fcntl(h, F_OFD_SETLK, &fl) == 0) return 0;
    return fail(errno == EAGAIN || errno == EACCES ? err(error_lock_violation) : host_error(errno));
}

} // namespace

err lock_region(uint16_t h, uint32_t offset, uint32_t length) { return lock_range(h, offset, length, F_WRLCK); }

err unlock_region(uint16_t h, uint32_t offset, uint32_t length) { return lock_range(h, offset, length, F_UNLCK); }

err get_file_time(uint16_t h, uint16_t &time, uint16_t &date)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (r->time_set) {
        time = r->time;
        date = r->date;
        return 0;
    }
    struct stat st;
    if (r->device || host::fstat(h, &st) != 0) {
        pack_time(time_t(machine::clock_now()), time, date);
        return 0;
    }
    pack_time(st.st_mtime, time, date);
    return 0;
}

err set_file_time(uint16_t h, uint16_t time, uint16_t date)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (r->device) return 0;
    r->time_set = 1;
    r->time = time;
    r->date = date;
    stamp_written(*r, h);
    return 0;
}

} // namespace dos
