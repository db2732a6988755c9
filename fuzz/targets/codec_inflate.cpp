// zip_inflate on any bytes as a member of at most 1 MiB: it stops with a
// result code, never writes more than the member's size, and decodes what
// zlib decodes to the same bytes.
#include <zlib.h>

#include "fuzz_codec.h"

namespace {

constexpr uint32_t member_size = 1u << 20;

// What zlib makes of data, when it takes it whole within the member's size.
bool zlib_raw(const uint8_t *data, size_t size, uLong &crc, uLong &length)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = uInt(size);
    unsigned char buf[16384];
    crc = crc32(0, nullptr, 0);
    int rc;
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        crc = crc32(crc, buf, uInt(sizeof buf - z.avail_out));
    } while (rc == Z_OK && z.total_out <= member_size);
    length = z.total_out;
    inflateEnd(&z);
    return rc == Z_STREAM_END && length <= member_size;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_codecs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::open_codec_streams("IN.Z", data, size, 64000);
    OUTPUT.flags |= stream_crc;
    codec_member = codec_member_record{};
    codec_member.compressed_size = uint32_t(size);
    codec_member.uncompressed_size = member_size;
    const int r = zip_inflate();
    FUZZ_CHECK(r == codec_ok || r == codec_bad_data || r == codec_bad_table || r == codec_no_memory);
    FUZZ_CHECK(OUTPUT.total <= member_size);
    uLong crc, length;
    if (zlib_raw(data, size, crc, length)) {
        FUZZ_CHECK(r == codec_ok);
        FUZZ_CHECK(OUTPUT.total == length);
        FUZZ_CHECK((~OUTPUT.crc & 0xFFFFFFFFu) == crc);
    }
    fuzz::close_codec_streams();
    return 0;
}
