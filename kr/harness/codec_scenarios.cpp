// The codec scenarios of the harness: raw member data (no zip around it)
// decoded or encoded through INPUT and OUTPUT as the zip code sets them up.
//   inflate IN OUT                  exit code: zip_inflate's result
//   explode IN OUT SIZE FLAGS       SIZE the uncompressed size, FLAGS the general-purpose flags
//   deflate LEVEL IN OUT            prints the method chosen; exit code 0, or 1 on failure
// Each prints the output's CRC-32 and size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codec.h"
#include "dos_layer.h"
#include "stream.h"

namespace {

constexpr uint16_t decoder_input_size = 64000;

void report(const char *fmt, unsigned long a, unsigned long b = 0)
{
    std::printf(fmt, a, b);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

// INPUT over in, OUTPUT over out with its CRC and count; false (reported) when either cannot be had.
bool open_streams(const char *in, uint16_t in_size, const char *out, uint16_t out_flags)
{
    INPUT.size = in_size;
    if (stream_open(in, 0) <= 0) return false;
    OUTPUT.size = codec_window_size;
    if (stream_open(out, 1) <= 0) {
        stream_close(INPUT);
        return false;
    }
    OUTPUT.flags |= out_flags;
    return true;
}

uint32_t input_file_size()
{
    const int64_t size = file_seek(INPUT.handle, 0, 2);
    file_seek(INPUT.handle, 0, 0);
    return size > 0 ? uint32_t(size) : 0;
}

int decode(bool explode, const char *in, const char *out, uint32_t size, uint16_t flags)
{
    if (!open_streams(in, decoder_input_size, out, stream_crc)) return 2;
    codec_member = codec_member_record{};
    codec_member.compressed_size = input_file_size();
    codec_member.uncompressed_size = size;
    codec_member.flags = flags;
    const int r = explode ? zip_explode() : zip_inflate();
    report("RESULT %ld", (unsigned long)(long)r);
    report("CRC %08lX SIZE %lu", ~OUTPUT.crc & 0xFFFFFFFFul, OUTPUT.total);
    stream_close(OUTPUT);
    stream_close(INPUT);
    return r & 0xFF;
}

int encode(int level, const char *in, const char *out)
{
    if (!open_streams(in, deflate_input_size, out, 0)) return 2;
    INPUT.flags |= stream_crc | stream_count;
    codec_member = codec_member_record{};
    const int ok = zip_deflate(level);
    if (ok && !stream_flush()) {
        stream_close(OUTPUT);
        stream_close(INPUT);
        return 1;
    }
    report("METHOD %lu", codec_member.method);
    report("CRC %08lX SIZE %lu", ~INPUT.crc & 0xFFFFFFFFul, INPUT.total);
    report("OUT %lu", OUTPUT.total);
    stream_close(OUTPUT);
    stream_close(INPUT);
    return ok ? 0 : 1;
}

} // namespace

// The scenario's exit code, or -1 when `what` is none of these (or lacks its arguments).
int codec_scenario(const std::string &what, int argc, char **argv)
{
    if (what == "inflate" && argc > 3) return decode(false, argv[2], argv[3], 0xFFFFFFFFu, 0);
    if (what == "explode" && argc > 5)
        return decode(true, argv[2], argv[3], uint32_t(std::strtoul(argv[4], nullptr, 0)),
                      uint16_t(std::strtoul(argv[5], nullptr, 0)));
    if (what == "deflate" && argc > 4) return encode(std::atoi(argv[2]), argv[3], argv[4]);
    return -1;
}
