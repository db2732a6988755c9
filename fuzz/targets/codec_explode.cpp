// zip_explode on any bytes: the first byte gives the member's flags (8 KB
// window, literal tree), the next two its uncompressed size (at most
// 64 KiB), the rest is the member. It stops with a result code and never
// writes more than the member's size.
#include "fuzz_codec.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_codecs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    const uint16_t flags = data[0] & (member_8k_window | member_literal_tree);
    const uint32_t member_size = uint32_t(data[1]) | uint32_t(data[2]) << 8;
    fuzz::open_codec_streams("IN.IMP", data + 3, size - 3, 64000);
    codec_member = codec_member_record{};
    codec_member.compressed_size = uint32_t(size - 3);
    codec_member.uncompressed_size = member_size;
    codec_member.flags = flags;
    const int r = zip_explode();
    FUZZ_CHECK(r == codec_ok || r == codec_bad_data || r == codec_bad_table || r == codec_no_memory);
    FUZZ_CHECK(OUTPUT.total <= member_size);
    if (r == codec_ok) FUZZ_CHECK(OUTPUT.total == member_size);
    fuzz::close_codec_streams();
    return 0;
}
