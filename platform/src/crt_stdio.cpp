// The C runtime's streams over DOS handles: text mode turns LF into CR LF on
// output, CR LF into LF on input and ends input at Ctrl-Z; binary mode keeps
// every byte. Output is buffered; output to a device (a terminal, whose user
// waits for each line) is flushed at each line end, and standard output before
// anything reads standard input or a device, so a prompt without a line end
// shows before the program waits.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "crt_errno.h"
#include "fs_attrs.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace crt {

struct FILE {
    uint16_t handle = 0xFFFF;
    bool readable = false, writable = false, append = false, text = true;
    bool eof = false, error = false, unbuffered = false, is_static = false;
    int device = -1; // a character device (line-flushed); -1 until asked
    std::vector<uint8_t> rbuf;
    size_t rpos = 0;
    std::vector<uint8_t> wbuf;
    int pushed = -1; // one byte read ahead (the byte after a CR)
};

namespace {

bool is_device(FILE *f)
{
    if (f->device < 0) {
        uint16_t info = 0;
        f->device = dos::ioctl_get_info(f->handle, info) == 0 && (info & dos::info_device);
    }
    return f->device != 0;
}

FILE std_in, std_out, std_err;
std::vector<FILE *> &open_streams = *new std::vector<FILE *>; // outlives the exit handler

FILE *setup_std(FILE &f, uint16_t h, bool in)
{
    f.handle = h;
    f.readable = in;
    f.writable = !in;
    f.is_static = true;
    f.unbuffered = h == 2;
    return &f;
}

// Writes len bytes to the stream's handle; false (error set) when DOS
// refused or the disk is full.
bool write_handle(FILE *f, const uint8_t *data, size_t len)
{
    size_t done = 0;
    while (done < len) {
        uint16_t chunk = uint16_t(std::min<size_t>(len - done, 0x8000));
        uint16_t written = 0;
        dos::err e = dos::write(f->handle, data + done, chunk, written);
        if (e || written == 0) {
            f->error = true;
            errno = e ? errno_of(e) : ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

bool flush_write(FILE *f)
{
    bool ok = write_handle(f, f->wbuf.data(), f->wbuf.size());
    f->wbuf.clear();
    return ok;
}

// Binary output to a file, in blocks: whole 4 KiB blocks go straight to the
// handle when the buffer is empty, the rest through the buffer, flushed as
// fputc would flush it. Returns the bytes taken.
size_t write_binary(FILE *f, const uint8_t *in, size_t total)
{
    size_t i = 0;
    while (i < total) {
        if (f->wbuf.empty() && total - i >= 4096) {
            size_t len = (total - i) & ~size_t(4095);
            if (!write_handle(f, in + i, len)) return i;
            i += len;
            continue;
        }
        size_t take = std::min(total - i, 4096 - f->wbuf.size());
        f->wbuf.insert(f->wbuf.end(), in + i, in + i + take);
        i += take;
        if (f->wbuf.size() >= 4096 && !flush_write(f)) return i - 1;
    }
    return total;
}

// Before the program waits on standard input or a device: what it wrote for
// the user to see goes out first (standard output however redirected, and
// streams open on a device).
void flush_before_input(FILE *f)
{
    if (f != &std_in && !is_device(f)) return;
    for (FILE *s : {&std_out, &std_err})
        if (s != f && !s->wbuf.empty()) flush_write(s);
    for (FILE *s : open_streams)
        if (s != f && !s->wbuf.empty() && is_device(s)) flush_write(s);
}

// Drops read-ahead, putting the handle's position back where the caller is.
void drop_read(FILE *f)
{
    long ahead = long(f->rbuf.size() - f->rpos) + (f->pushed >= 0 ? 1 : 0);
    if (ahead > 0) {
        uint32_t pos;
        dos::seek(f->handle, 1, int32_t(-ahead), pos);
    }
    f->rbuf.clear();
    f->rpos = 0;
    f->pushed = -1;
}

int raw_getc(FILE *f)
{
    if (f->pushed >= 0) {
        int c = f->pushed;
        f->pushed = -1;
        return c;
    }
    if (f->rpos >= f->rbuf.size()) {
        if (!f->wbuf.empty() && !flush_write(f)) return EOF;
        flush_before_input(f);
        f->rbuf.resize(is_device(f) ? 1 : 4096);
        uint16_t got = 0;
        dos::err e = dos::read(f->handle, f->rbuf.data(), uint16_t(f->rbuf.size()), got);
        f->rbuf.resize(got);
        f->rpos = 0;
        if (e) {
            f->error = true;
            errno = errno_of(e);
            return EOF;
        }
        if (!got) {
            f->eof = true;
            return EOF;
        }
    }
    return f->rbuf[f->rpos++];
}

// Binary input from a file: the read-ahead first, then whole 4 KiB blocks
// straight from the handle into the caller's buffer, the rest through the
// buffer as fgetc would read it. Returns the bytes delivered.
size_t read_binary(FILE *f, uint8_t *out, size_t total)
{
    size_t got = 0;
    if (f->pushed >= 0 && total > 0) {
        out[got++] = uint8_t(f->pushed);
        f->pushed = -1;
    }
    while (got < total) {
        if (f->rpos < f->rbuf.size()) {
            size_t take = std::min(total - got, f->rbuf.size() - f->rpos);
            std::memcpy(out + got, f->rbuf.data() + f->rpos, take);
            f->rpos += take;
            got += take;
            continue;
        }
        if (total - got < 4096) {
            int c = raw_getc(f);
            if (c == EOF) break;
            out[got++] = uint8_t(c);
            continue;
        }
        uint16_t chunk = uint16_t(std::min<size_t>(total - got, 0x8000) & ~size_t(4095));
        uint16_t n = 0;
        flush_before_input(f);
        dos::err e = dos::read(f->handle, out + got, chunk, n);
        if (e) {
            f->error = true;
            errno = errno_of(e);
            break;
        }
        if (!n) {
            f->eof = true;
            break;
        }
        got += n;
    }
    return got;
}

} // namespace

FILE *c_stdin = setup_std(std_in, 0, true);
FILE *c_stdout = setup_std(std_out, 1, false);
FILE *c_stderr = setup_std(std_err, 2, false);

namespace {

// As the C runtime does, the streams still open are flushed and closed when
// the program ends by returning from main or calling exit.
void flush_at_exit()
{
    fflush(c_stdout);
    fflush(c_stderr);
    while (!open_streams.empty()) fclose(open_streams.back());
}
[[maybe_unused]] const int flush_registered = std::atexit(flush_at_exit);

} // namespace

FILE *fopen(const char *path, const char *mode)
{
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    char kind = mode[0];
    bool plus = std::strchr(mode, '+') != nullptr;
    bool binary = std::strchr(mode, 'b') != nullptr;
    if (kind != 'r' && kind != 'w' && kind != 'a') {
        errno = EINVAL;
        return nullptr;
    }
    uint16_t access = kind == 'r' ? (plus ? 2 : 0) : (plus ? 2 : 1);
    uint16_t action = kind == 'r' ? 0x01 : kind == 'w' ? 0x12 : 0x11;
    uint16_t h = 0, taken = 0;
    dos::err e = dos::lfn_ext_open(path, access, 0, action, h, taken);
    if (e == dos::lfn_unsupported) e = dos::ext_open(path, access, 0, action, h, taken);
    if (e) {
        errno = errno_of(e);
        return nullptr;
    }
    FILE *f = new FILE;
    f->handle = h;
    f->readable = kind == 'r' || plus;
    f->writable = kind != 'r' || plus;
    f->append = kind == 'a';
    f->text = !binary;
    open_streams.push_back(f);
    return f;
}

int fclose(FILE *f)
{
    if (!f) {
        errno = EINVAL;
        return EOF;
    }
    int rc = fflush(f);
    if (f->is_static) return rc;
    if (dos::close(f->handle)) rc = EOF;
    for (size_t i = 0; i < open_streams.size(); ++i)
        if (open_streams[i] == f) {
            open_streams.erase(open_streams.begin() + long(i));
            break;
        }
    delete f;
    return rc;
}

int fgetc(FILE *f)
{
    if (!f || !f->readable) {
        if (f) f->error = true;
        errno = EBADF;
        return EOF;
    }
    if (f->eof) return EOF;
    int c = raw_getc(f);
    if (c == EOF || !f->text) return c;
    if (c == 0x1A) {
        // Ctrl-Z ends text input; the byte stays unread.
        f->pushed = c;
        f->eof = true;
        return EOF;
    }
    if (c == '\r') {
        int next = raw_getc(f);
        if (next == '\n') return '\n';
        if (next != EOF)
            f->pushed = next;
        else
            f->eof = false; // the CR is still data; EOF comes on the next call
    }
    return c;
}

char *fgets(char *buf, int n, FILE *f)
{
    if (!buf || n <= 0) return nullptr;
    int i = 0;
    while (i < n - 1) {
        int c = fgetc(f);
        if (c == EOF) break;
        buf[i++] = char(c);
        if (c == '\n') break;
    }
    if (i == 0) return nullptr;
    buf[i] = 0;
    return buf;
}

size_t fread(void *buf, size_t size, size_t n, FILE *f)
{
    if (!f || !size || !n) return 0;
    size_t total = size * n, got = 0;
    auto *out = static_cast<uint8_t *>(buf);
    if (f->readable && !f->text && !f->eof && f->wbuf.empty() && !is_device(f))
        return read_binary(f, out, total) / size;
    while (got < total) {
        int c = fgetc(f);
        if (c == EOF) break;
        out[got++] = uint8_t(c);
    }
    return got / size;
}

int fputc(int c, FILE *f)
{
    if (!f || !f->writable) {
        if (f) f->error = true;
        errno = EBADF;
        return EOF;
    }
    if (f->rpos < f->rbuf.size() || f->pushed >= 0) drop_read(f);
    if (f->append && f->wbuf.empty()) {
        uint32_t pos;
        dos::seek(f->handle, 2, 0, pos);
    }
    uint8_t b = uint8_t(c);
    if (f->text && b == '\n') f->wbuf.push_back('\r');
    f->wbuf.push_back(b);
    if (f->unbuffered || (b == '\n' && is_device(f)) || f->wbuf.size() >= 4096)
        if (!flush_write(f)) return EOF;
    return b;
}

size_t fwrite(const void *buf, size_t size, size_t n, FILE *f)
{
    if (!f || !size || !n) return 0;
    const auto *in = static_cast<const uint8_t *>(buf);
    size_t total = size * n, i = 0;
    if (f->writable && !f->text && !f->unbuffered && !f->append && f->rpos >= f->rbuf.size() && f->pushed < 0
        && !is_device(f))
        return write_binary(f, in, total) / size;
    if (!f->writable) {
        f->error = true;
        errno = EBADF;
        return 0;
    }
    if (f->rpos < f->rbuf.size() || f->pushed >= 0) drop_read(f);
    if (f->append && f->wbuf.empty()) {
        uint32_t pos;
        dos::seek(f->handle, 2, 0, pos);
    }
    // Runs up to each line end go into the buffer whole; a device is
    // flushed at each line end, an unbuffered stream once at the end.
    bool device = is_device(f);
    while (i < total) {
        const void *nl = std::memchr(in + i, '\n', total - i);
        size_t run = nl ? size_t(static_cast<const uint8_t *>(nl) - (in + i)) : total - i;
        f->wbuf.insert(f->wbuf.end(), in + i, in + i + run);
        i += run;
        bool line_end = i < total;
        if (line_end) {
            if (f->text) f->wbuf.push_back('\r');
            f->wbuf.push_back('\n');
            ++i;
        }
        if ((line_end && device) || f->wbuf.size() >= 4096) {
            if (!flush_write(f)) return 0;
        }
    }
    if (f->unbuffered && !f->wbuf.empty() && !flush_write(f)) return 0;
    return total / size;
}

int fputs(const char *s, FILE *f)
{
    size_t len = std::strlen(s);
    bool keep = f && f->unbuffered;
    if (keep) f->unbuffered = false; // one write for the whole string
    size_t done = fwrite(s, 1, len, f);
    if (keep) {
        f->unbuffered = true;
        if (!flush_write(f)) return EOF;
    }
    return done == len ? 0 : EOF;
}

int puts(const char *s)
{
    if (fputs(s, c_stdout) == EOF) return EOF;
    return fputc('\n', c_stdout) == EOF ? EOF : 0;
}

int vfprintf(FILE *f, const char *fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return -1;
    std::vector<char> big;
    const char *text = small;
    if (size_t(n) >= sizeof small) {
        big.resize(size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, ap);
        text = big.data();
    }
    bool keep = f && f->unbuffered;
    if (keep) f->unbuffered = false;
    size_t done = fwrite(text, 1, size_t(n), f);
    if (keep) {
        f->unbuffered = true;
        if (!flush_write(f)) return -1;
    }
    return done == size_t(n) ? n : -1;
}

int fprintf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}

int printf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(c_stdout, fmt, ap);
    va_end(ap);
    return n;
}

int fflush(FILE *f)
{
    if (!f) {
        int rc = 0;
        if (fflush(c_stdout)) rc = EOF;
        if (fflush(c_stderr)) rc = EOF;
        for (FILE *s : open_streams)
            if (fflush(s)) rc = EOF;
        return rc;
    }
    if (!f->wbuf.empty() && !flush_write(f)) return EOF;
    return f->error && f->writable ? EOF : 0;
}

int fseek(FILE *f, long offset, int whence)
{
    if (!f || whence < 0 || whence > 2) {
        errno = EINVAL;
        return -1;
    }
    if (!f->wbuf.empty() && !flush_write(f)) return -1;
    if (whence == SEEK_CUR) {
        offset -= long(f->rbuf.size() - f->rpos) + (f->pushed >= 0 ? 1 : 0);
    }
    f->rbuf.clear();
    f->rpos = 0;
    f->pushed = -1;
    uint32_t pos;
    dos::err e = dos::seek(f->handle, uint8_t(whence), int32_t(offset), pos);
    if (e) {
        errno = errno_of(e);
        return -1;
    }
    f->eof = false;
    return 0;
}

long ftell(FILE *f)
{
    if (!f) {
        errno = EINVAL;
        return -1;
    }
    if (!f->wbuf.empty() && !flush_write(f)) return -1;
    uint32_t pos;
    dos::err e = dos::seek(f->handle, 1, 0, pos);
    if (e) {
        errno = errno_of(e);
        return -1;
    }
    return long(pos) - long(f->rbuf.size() - f->rpos) - (f->pushed >= 0 ? 1 : 0);
}

void rewind(FILE *f)
{
    if (!f) return;
    fseek(f, 0, SEEK_SET);
    f->error = false;
}

int futime(FILE *f, const utimbuf *times)
{
    if (!f) {
        errno = EBADF;
        return -1;
    }
    time_t when = times ? times->modtime : time_t(machine::clock_now());
    uint16_t t, dt;
    fs::pack_time(when, t, dt);
    dos::err e = dos::set_file_time(f->handle, t, dt);
    if (!e) return 0;
    errno = errno_of(e);
    return -1;
}

int feof(FILE *f) { return f && f->eof ? 1 : 0; }
int ferror(FILE *f) { return f && f->error ? 1 : 0; }

} // namespace crt
