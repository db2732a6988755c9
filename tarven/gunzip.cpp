// Unpacking a single-member gzip file (stored or deflate).
#include "gunzip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "crc32.h"
#include "inflate.h"
#include "talmora/crt.h"

namespace {

constexpr size_t work_size = 32768;
constexpr long max_header_text = 1025; // a name or comment, its NUL included
constexpr long trailer_size = 8;

enum gzip_flag : int {
    fhcrc = 0x02,
    fextra = 0x04,
    fname = 0x08,
    fcomment = 0x10,
    freserved5 = 0x20,
};

bool read_le32(crt::FILE *f, uint32_t *value)
{
    unsigned char b[4];
    if (crt::fread(b, 1, 4, f) != 4) return false;
    *value = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

// Skips a NUL-ended text; false when it does not end within max_header_text bytes.
bool skip_text(crt::FILE *f)
{
    for (long i = 0; i < max_header_text; i++) {
        int c = crt::fgetc(f);
        if (c == EOF) return false;
        if (c == 0) return true;
    }
    return false;
}

// Reads the member header up to the compressed data; 0 or the result code.
int read_header(crt::FILE *in, long file_size, int *method)
{
    unsigned char b[2];
    if (crt::fread(b, 1, 2, in) != 2 || b[0] != 0x1F || b[1] != 0x8B) return -7;
    int m = crt::fgetc(in);
    if (m != 0 && m != 8) return -8;
    *method = m;
    int flags = crt::fgetc(in);
    if (flags == EOF) return -9;
    if (flags & fhcrc) return -10;
    if (flags & freserved5) return -11;
    unsigned char skip[6];
    if (crt::fread(skip, 1, 6, in) != 6) return -12;
    if (flags & fextra) {
        if (crt::fread(b, 1, 2, in) != 2) return -13;
        long extra = b[0] | b[1] << 8;
        // The extra field may be longer than the work buffer: seek past it.
        long at = crt::ftell(in);
        if (at < 0 || at + extra > file_size || crt::fseek(in, at + extra, SEEK_SET) != 0) return -14;
    }
    if ((flags & fname) && !skip_text(in)) return -15;
    if ((flags & fcomment) && !skip_text(in)) return -16;
    return 0;
}

// Copies length stored bytes from in to out; 0 or -20.
int copy_stored(crt::FILE *in, crt::FILE *out, unsigned char *work, uint32_t *crc, long length)
{
    while (length > 0) {
        size_t want = length < static_cast<long>(work_size) ? length : work_size;
        if (crt::fread(work, 1, want, in) != want || crt::fwrite(work, 1, want, out) != want) return -20;
        *crc = crc32_update(*crc, work, want);
        length -= static_cast<long>(want);
    }
    return 0;
}

int unpack(crt::FILE *in, const char *out_path, unsigned char *work, uint32_t max_size)
{
    uint32_t isize;
    if (crt::fseek(in, -4, SEEK_END) != 0 || !read_le32(in, &isize)) return -1;
    long file_size = crt::ftell(in);
    if (file_size < 0 || crt::fseek(in, 0, SEEK_SET) != 0) return -1;
    int method = 0;
    int rc = read_header(in, file_size, &method);
    if (rc != 0) return rc;
    long data_start = crt::ftell(in);
    long compressed = file_size - trailer_size - data_start;
    if (data_start < 0 || compressed < 0) return -20; // shorter than its header and trailer
    // ISIZE bounds what the data may unpack to (more is bad data), so a
    // member that says more than the caller can take is refused unread.
    if (isize > max_size) return -31;
    // A stored member holds exactly ISIZE bytes.
    if (method == 0 && static_cast<uint64_t>(compressed) != isize) return -20;

    crt::FILE *out = crt::fopen(out_path, "wb");
    if (out == nullptr) return -17;
    uint32_t crc = crc32_init();
    if (method == 0) {
        rc = copy_stored(in, out, work, &crc, compressed);
    } else {
        rc = inflate_to_file(in, out, work, &crc, compressed, isize) != 0 ? -20 : 0;
        long written = rc == 0 ? crt::ftell(out) : -1;
        if (rc == 0 && (written < 0 || static_cast<uint32_t>(written) != isize)) rc = -20;
    }
    if (crt::fclose(out) != 0 && rc == 0) rc = -20;
    if (rc != 0) return rc;

    uint32_t stored_crc;
    if (crt::fseek(in, file_size - trailer_size, SEEK_SET) != 0 || !read_le32(in, &stored_crc)) return -21;
    return crc32_finish(crc) == stored_crc ? 0 : -30;
}

// The codes that come after the output was created.
bool output_made(int rc) { return rc == -20 || rc == -21 || rc == -30; }

} // namespace

int gunzip_file(const char *gz_path, const char *out_path, uint32_t max_size)
{
    crt::FILE *in = crt::fopen(gz_path, "rb");
    if (in == nullptr) return -3;
    unsigned char *work = static_cast<unsigned char *>(malloc(work_size));
    if (work == nullptr) {
        crt::fclose(in);
        return -6;
    }
    int rc = unpack(in, out_path, work, max_size);
    free(work);
    crt::fclose(in);
    // A half-unpacked index is no file to keep in TEMP.
    if (output_made(rc)) crt::remove(out_path);
    return rc;
}
