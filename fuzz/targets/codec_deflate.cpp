// zip_deflate on any bytes at the level the first byte chooses: zlib reads
// back every output (a stored member is the bytes themselves).
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "fuzz_codec.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_codecs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    // Maps any byte to levels 1 to 9: 0 gives 1, 17 gives 9, 18 gives 1 again.
    const int level = 1 + data[0] % 9;
    const std::string in(reinterpret_cast<const char *>(data + 1), size - 1);
    fuzz::open_codec_streams("IN.BIN", data + 1, size - 1, deflate_input_size);
    // Set before compressing, because the total and CRC checks below need the whole input counted.
    INPUT.flags |= stream_crc | stream_count;
    codec_member = codec_member_record{};
    FUZZ_CHECK(zip_deflate(level));
    FUZZ_CHECK(stream_flush());
    FUZZ_CHECK(INPUT.total == in.size());
    // INPUT.crc lacks the final inversion that zlib's crc32 includes, hence the complement.
    FUZZ_CHECK((~INPUT.crc & 0xFFFFFFFFu) == crc32(0, data + 1, uInt(size - 1)));
    // Closed before OUT.BIN is read back through the host path.
    fuzz::close_codec_streams();
    std::ifstream f(fuzz::drive_root() + "/OUT.BIN", std::ios::binary);
    const std::string out((std::istreambuf_iterator<char>(f)), {});
    if (codec_member.method == 0) {
        FUZZ_CHECK(out == in);
        return 0;
    }
    FUZZ_CHECK(codec_member.method == 8);
    z_stream z{};
    // Negative window bits select raw deflate data, without zlib header or checksum.
    FUZZ_CHECK(inflateInit2(&z, -15) == Z_OK);
    // The spare byte gives inflate room even for empty input, and lets output that is too long
    // show up in total_out.
    std::string back(in.size() + 1, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(out.data()));
    z.avail_in = uInt(out.size());
    z.next_out = reinterpret_cast<Bytef *>(back.data());
    z.avail_out = uInt(back.size());
    FUZZ_CHECK(inflate(&z, Z_FINISH) == Z_STREAM_END);
    FUZZ_CHECK(z.avail_in == 0 && z.total_out == in.size());
    back.resize(z.total_out);
    inflateEnd(&z);
    FUZZ_CHECK(back == in);
    return 0;
}
