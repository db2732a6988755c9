// A zip file: the local-header scan, then every member extracted (stored,
// deflate, LZMA). A member reported good must be on disk whole: its size and
// CRC-32 those of its header; a failed one must leave no file.
//
// A header may declare up to 4 GiB, and the LZMA decoder then allocates a
// window of that size (under the address sanitizer every such block costs
// its whole shadow, on allocation and on release): that made the target
// run at a few inputs a second. Members are extracted as if their header
// declared at most max_declared bytes; one whose data holds more must then
// fail and leave nothing, so every check still applies to every member.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "zip_reader.h"

constexpr uint32_t max_declared = 4u << 20;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::put_file("package.zip", data, size);
    crt::FILE *zip = crt::fopen(path.c_str(), "rb");
    FUZZ_CHECK(zip != nullptr);
    zip_entry *list = zip_read_entries(zip);
    for (zip_entry *e = list; e; e = e->next) {
        FUZZ_CHECK(uint64_t(e->data_offset) + e->compressed_size <= size);
        if (e->flags & ZIP_DIRECTORY) continue;
        if (e->uncompressed_size > max_declared) e->uncompressed_size = max_declared;
        int rc = zip_extract_entry(zip, e, "C:\\member.out");
        std::string host = fuzz::drive_root() + "/member.out";
        if (rc == 0) {
            std::ifstream f(host, std::ios::binary);
            std::string got((std::istreambuf_iterator<char>(f)), {});
            FUZZ_CHECK(got.size() == e->uncompressed_size);
            FUZZ_CHECK(crc32(0, reinterpret_cast<const Bytef *>(got.data()), uInt(got.size())) == e->crc);
        } else {
            FUZZ_CHECK(!fuzz::host_exists("member.out"));
        }
        fuzz::host_remove("member.out");
    }
    zip_free_list(&list);
    crt::fclose(zip);
    return 0;
}
