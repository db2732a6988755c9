// Zip method 14 over the LZMA SDK decoder. The SDK's Types.h defines True and
// False, so it is included here only.
#include <LzmaDec.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "crc32.h"
#include "zip_lzma.h"

namespace {

void *sdk_alloc(void *, size_t size) { return size ? std::malloc(size) : nullptr; }

void sdk_free(void *, void *address) { std::free(address); }

ISzAlloc sdk_allocator = {sdk_alloc, sdk_free};

int map_sdk_error(SRes res)
{
    switch (res) {
    case SZ_ERROR_DATA: return -21;
    case SZ_ERROR_MEM: return -22;
    case SZ_ERROR_UNSUPPORTED: return -23;
    case SZ_ERROR_INPUT_EOF: return -24;
    default: return -20;
    }
}

struct lzma_stream_state {
    crt::FILE *zip;
    unsigned char *in;
    size_t in_pos = 0, in_len = 0;
    uint32_t in_left; // compressed bytes not yet read
};

// Tops the input buffer up once fewer bytes are left than the decoder may
// need for one step, keeping the unread rest. false on a read error.
bool refill(lzma_stream_state &s)
{
    if (s.in_left == 0 || s.in_len - s.in_pos >= LZMA_REQUIRED_INPUT_MAX) return true;
    size_t rest = s.in_len - s.in_pos;
    std::memmove(s.in, s.in + s.in_pos, rest);
    size_t room = ZIP_BUFFER_SIZE - rest;
    size_t n = s.in_left < room ? s.in_left : room;
    if (crt::fread(s.in + rest, 1, n, s.zip) != n) return false;
    s.in_pos = 0;
    s.in_len = rest + n;
    s.in_left -= uint32_t(n);
    return true;
}

// Decodes into the whole output buffer each time, so an end mark behind the
// last byte is still read; only the writes stop at out_size.
int decode(CLzmaDec *dec, lzma_stream_state &s, crt::FILE *out, unsigned char *buf, uint32_t *crc, uint32_t out_size)
{
    uint32_t written = 0;
    while (written < out_size) {
        if (!refill(s)) return -24;
        SizeT out_len = ZIP_BUFFER_SIZE;
        SizeT in_len = s.in_len - s.in_pos;
        ELzmaStatus status;
        SRes res = LzmaDec_DecodeToBuf(dec, buf, &out_len, s.in + s.in_pos, &in_len, LZMA_FINISH_ANY, &status);
        s.in_pos += in_len;
        if (res != SZ_OK) return map_sdk_error(res);
        uint32_t take = out_len < out_size - written ? uint32_t(out_len) : out_size - written;
        if (take) {
            *crc = crc32_update(*crc, buf, take);
            if (crt::fwrite(buf, 1, take, out) != take) return -4;
            written += take;
        }
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) break;
        if (out_len == 0 && in_len == 0) return -24; // no progress: input used up
    }
    return written == out_size ? 0 : -24;
}

// The window never has to be larger than what is decoded (the member and at
// most one buffer behind it): a header asking for a dictionary of up to 4 GiB
// must not make a small member allocate it. Decoding is the same either way.
void clamp_dictionary(unsigned char *props, uint32_t out_size)
{
    uint32_t dictionary = props[1] | props[2] << 8 | props[3] << 16 | uint32_t(props[4]) << 24;
    uint64_t reach = uint64_t(out_size) + ZIP_BUFFER_SIZE;
    if (reach >= dictionary) return;
    for (int i = 0; i < 4; i++) props[1 + i] = static_cast<unsigned char>(reach >> (8 * i));
}

} // namespace

int lzma_member(crt::FILE *zip, crt::FILE *out, unsigned char *buf, uint32_t *crc, uint32_t in_size, uint32_t out_size)
{
    std::unique_ptr<unsigned char[]> in(new (std::nothrow) unsigned char[ZIP_BUFFER_SIZE]);
    if (!in) return -33;
    unsigned char header[4 + LZMA_PROPS_SIZE];
    if (in_size < sizeof header || crt::fread(header, 1, 4, zip) != 4 || (header[2] | header[3] << 8) != LZMA_PROPS_SIZE
        || crt::fread(header + 4, 1, LZMA_PROPS_SIZE, zip) != LZMA_PROPS_SIZE)
        return -5;

    clamp_dictionary(header + 4, out_size);
    CLzmaDec dec;
    LzmaDec_Construct(&dec);
    if (LzmaDec_Allocate(&dec, header + 4, LZMA_PROPS_SIZE, &sdk_allocator) != SZ_OK) return -13;
    LzmaDec_Init(&dec);
    lzma_stream_state s{zip, in.get(), 0, 0, in_size - uint32_t(sizeof header)};
    int rc = decode(&dec, s, out, buf, crc, out_size);
    LzmaDec_Free(&dec, &sdk_allocator);
    return rc;
}
