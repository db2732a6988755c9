// Raw deflate decoding from one C-runtime stream into another, over zlib.
#include "inflate.h"

#include <zlib.h>

#include "crc32.h"

namespace {

// Decodes deflate data in a loop that reads into one half of the caller's work buffer and unpacks
// into the other, so work must hold at least 32768 bytes. Each block is written and added to the
// running CRC; the caller starts and finishes that CRC and compares it.
constexpr unsigned half_buffer = 16384;

} // namespace

int inflate_to_file(crt::FILE *in, crt::FILE *out, unsigned char *work, uint32_t *crc, long compressed_length,
                    unsigned long max_output)
{
    unsigned char *in_buf = work;
    unsigned char *out_buf = work + half_buffer;
    z_stream z{};
    // Negative window bits select raw deflate: gunzip.cpp has already read the gzip header and
    // checks the trailer itself.
    int rc = inflateInit2(&z, -MAX_WBITS);
    if (rc != Z_OK) return rc;
    long remaining = compressed_length;
    unsigned long written = 0;
    int result = 0;
    bool output_full = false; // zlib may hold more output for the same input
    while (result == 0) {
        if (z.avail_in == 0 && !output_full) {
            // Data that stops early also ends here with 0; unpack then notices by size and CRC.
            if (remaining <= 0) break; // compressed length used up
            size_t want = remaining < static_cast<long>(half_buffer) ? remaining : half_buffer;
            size_t got = crt::fread(in_buf, 1, want, in);
            if (got == 0) {
                result = -1;
                break;
            }
            remaining -= static_cast<long>(got);
            z.next_in = in_buf;
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = out_buf;
        z.avail_out = half_buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
        // Z_BUF_ERROR only means no progress, as when the last output exactly filled its half and
        // nothing was pending.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            result = rc;
            break;
        }
        size_t produced = half_buffer - z.avail_out;
        output_full = z.avail_out == 0;
        // Subtracting cannot wrap, because written never passes max_output: with a limit of 20000
        // and 16384 written, 3616 more are accepted.
        if (produced > max_output - written) {
            result = Z_DATA_ERROR; // more than the archive says the data holds
            break;
        }
        if (produced > 0) {
            if (crt::fwrite(out_buf, 1, produced, out) != produced) {
                result = -1;
                break;
            }
            *crc = crc32_update(*crc, out_buf, produced);
            written += produced;
        }
        if (rc == Z_STREAM_END) break;
    }
    inflateEnd(&z);
    return result;
}
