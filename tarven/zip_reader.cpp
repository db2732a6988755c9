// Zip packages: local-header scan, member extraction, entry list.
#include "zip_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "catalogue.h"
#include "crc32.h"
#include "inflate.h"
#include "zip_lzma.h"

namespace {

constexpr uint32_t SIG_LOCAL = 0x04034b50;
constexpr uint32_t SIG_DESCRIPTOR = 0x08074b50;
constexpr uint32_t SIG_CENTRAL = 0x02014b50;
constexpr uint32_t ZIP64_MARKER = 0xFFFFFFFF;
constexpr size_t LOCAL_HEADER_REST = 26;

uint16_t get16(const unsigned char *p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t get32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

long file_size(crt::FILE *f)
{
    if (crt::fseek(f, 0, SEEK_END) != 0) return -1;
    long size = crt::ftell(f);
    crt::rewind(f);
    return size;
}

// Reads one local header (the signature already read at header_pos) into a
// new entry. nullptr when the header is cut short or its member's data would
// not lie inside the file; *out_of_memory tells the allocation failure apart.
zip_entry *read_local_header(crt::FILE *zip, long header_pos, long size, bool *out_of_memory)
{
    unsigned char h[LOCAL_HEADER_REST];
    *out_of_memory = false;
    if (crt::fread(h, 1, sizeof h, zip) != sizeof h) return nullptr;
    uint16_t gp_flags = get16(h + 2);
    uint32_t csize = get32(h + 14);
    uint32_t usize = get32(h + 18);
    uint16_t name_len = get16(h + 22);
    uint16_t extra_len = get16(h + 24);
    if (csize == ZIP64_MARKER || usize == ZIP64_MARKER) return nullptr;
    long long data = (long long)header_pos + 4 + LOCAL_HEADER_REST + name_len + extra_len;
    if (data + csize > size) return nullptr;

    zip_entry *e = new (std::nothrow) zip_entry;
    if (!e) {
        *out_of_memory = true;
        return nullptr;
    }
    e->method = get16(h + 4);
    e->mtime = zip_dos_time(get16(h + 8), get16(h + 6));
    e->crc = get32(h + 10);
    e->compressed_size = csize;
    e->uncompressed_size = usize;
    e->data_offset = long(data);
    e->name.resize(name_len);
    if (name_len && crt::fread(e->name.data(), 1, name_len, zip) != name_len) {
        delete e;
        return nullptr;
    }
    if (!e->name.empty() && e->name.back() == '/') e->flags |= ZIP_DIRECTORY;
    if (gp_flags & 1) e->flags |= ZIP_ENCRYPTED;
    return e;
}

} // namespace

time_t zip_dos_time(uint16_t dos_date, uint16_t dos_time)
{
    std::tm tm{};
    tm.tm_sec = 2 * (dos_time & 0x1F);
    tm.tm_min = (dos_time >> 5) & 0x3F;
    tm.tm_hour = dos_time >> 11;
    tm.tm_mday = dos_date & 0x1F;
    tm.tm_mon = ((dos_date >> 5) & 0x0F) - 1;
    tm.tm_year = 80 + (dos_date >> 9);
    tm.tm_isdst = -1;
    time_t t = std::mktime(&tm);
    return t == time_t(-1) ? 0 : t;
}

zip_entry *zip_read_entries(crt::FILE *zip)
{
    long size = file_size(zip);
    if (size < 0) return nullptr;
    zip_entry *list = nullptr;
    for (;;) {
        long pos = crt::ftell(zip);
        unsigned char s[4];
        if (crt::fread(s, 1, 4, zip) != 4) break; // no central directory met
        uint32_t sig = get32(s);
        if (sig == SIG_CENTRAL) return list;
        if (sig == SIG_DESCRIPTOR) {
            if (crt::fseek(zip, 12, SEEK_CUR) != 0) break;
            continue;
        }
        if (sig != SIG_LOCAL) {
            catalogue_printf(8, 1, "unknown zip sig: 0x%08lx", (unsigned long)sig);
            crt::puts("");
            break;
        }
        bool out_of_memory;
        zip_entry *e = read_local_header(zip, pos, size, &out_of_memory);
        if (!e) {
            if (out_of_memory) catalogue_puts(8, 0, "Out of memory!");
            break;
        }
        e->next = list;
        list = e;
        if (crt::fseek(zip, e->data_offset + long(e->compressed_size), SEEK_SET) != 0) break;
    }
    zip_free_list(&list);
    return nullptr;
}

void zip_free_list(zip_entry **list)
{
    zip_entry *e = *list;
    while (e) {
        zip_entry *next = e->next;
        delete e;
        e = next;
    }
    *list = nullptr;
}

namespace {

int copy_stored(crt::FILE *zip, crt::FILE *out, unsigned char *buf, uint32_t size, uint32_t *crc)
{
    while (size > 0) {
        size_t n = size < ZIP_BUFFER_SIZE ? size : ZIP_BUFFER_SIZE;
        if (crt::fread(buf, 1, n, zip) != n) return -3;
        *crc = crc32_update(*crc, buf, n);
        if (crt::fwrite(buf, 1, n, out) != n) return -4;
        size -= uint32_t(n);
    }
    return 0;
}

// Deflate bounded by the header's uncompressed size: a stream that would
// write more, or ends short of it, is bad data.
int inflate_member(crt::FILE *zip, crt::FILE *out, unsigned char *buf, uint32_t *crc, const zip_entry *e)
{
    int rc = inflate_to_file(zip, out, buf, crc, long(e->compressed_size), e->uncompressed_size);
    if (rc == 0 && crt::ftell(out) != long(e->uncompressed_size)) rc = -3;
    return rc;
}

// The code a failed write or close of the output gives for the method.
int write_error_code(uint16_t method) { return method == 8 ? -1 : -4; }

} // namespace

int zip_extract_entry(crt::FILE *zip, const zip_entry *e, const char *out_path)
{
    if (e->method != 0 && e->method != 8 && e->method != 14) return -1;
    if (e->method == 0 && e->compressed_size != e->uncompressed_size) return -3;
    crt::FILE *out = crt::fopen(out_path, "wb");
    if (!out) return -2;

    int rc = 0;
    uint32_t crc = crc32_init();
    std::unique_ptr<unsigned char[]> buf(new (std::nothrow) unsigned char[ZIP_BUFFER_SIZE]);
    if (!buf)
        rc = -6;
    else if (crt::fseek(zip, e->data_offset, SEEK_SET) != 0)
        rc = -7;
    else if (e->method == 0)
        rc = copy_stored(zip, out, buf.get(), e->uncompressed_size, &crc);
    else if (e->method == 8)
        rc = inflate_member(zip, out, buf.get(), &crc, e);
    else
        rc = lzma_member(zip, out, buf.get(), &crc, e->compressed_size, e->uncompressed_size);

    // The time goes with the handle: the file is not looked up again.
    crt::utimbuf times{e->mtime, e->mtime};
    if (rc == 0) crt::futime(out, &times);
    if (crt::fclose(out) != 0 && rc == 0) rc = write_error_code(e->method);
    if (rc == 0 && crc32_finish(crc) != e->crc) rc = -9;
    if (rc != 0) {
        crt::remove(out_path);
        return rc;
    }
    return 0;
}
