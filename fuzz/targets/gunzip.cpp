// gunzip_file on any bytes. What it accepts must match its trailer's CRC-32
// and length, and be what zlib decodes when zlib takes the file too.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "gunzip.h"

namespace {

uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The first gzip member of data as zlib decodes it; false when zlib refuses it.
bool zlib_gunzip(const uint8_t *data, size_t size, std::string &out)
{
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = uInt(size);
    unsigned char buf[16384];
    int rc;
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char *>(buf), sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string in = fuzz::put_file("index.gz", data, size);
    fuzz::host_remove("index.tmp");
    int rc = gunzip_file(in.c_str(), "C:\\index.tmp");
    if (rc == 0) {
        std::ifstream f(fuzz::drive_root() + "/index.tmp", std::ios::binary);
        std::string ours((std::istreambuf_iterator<char>(f)), {});
        // The trailer (the last eight bytes) holds the CRC-32 and length of what was written.
        FUZZ_CHECK(size >= 8);
        FUZZ_CHECK(crc32(0, reinterpret_cast<const Bytef *>(ours.data()), uInt(ours.size())) == le32(data + size - 8));
        FUZZ_CHECK(uint32_t(ours.size()) == le32(data + size - 4));
        std::string theirs;
        if (zlib_gunzip(data, size, theirs)) FUZZ_CHECK(ours == theirs);
    }
    return 0;
}
