// The package database cache file "tarven.db": saving and loading it.
//
// Layout (numbers big-endian): format byte 02h, configuration CRC-32, time of
// writing (seconds since 1970), LF; then one record per package in database
// order: name TAB description, per version TAB repository (1 byte) CRC-32
// (4 bytes) version text, and LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catalogue.h"
#include "pkgdb.h"
#include "talmora/crt.h"

namespace {

constexpr uint8_t cache_format = 0x02;
constexpr size_t max_name = 63;
constexpr size_t max_description = 1023;
constexpr size_t max_version = 63;
constexpr size_t io_block = 32768;

// Buffered reading of the cache file.
struct cache_reader {
    crt::FILE *f;
    unsigned char buf[io_block];
    size_t pos = 0;
    size_t len = 0;
    std::string name, description, version; // reused from record to record
};

// The next byte, or -1 at the end of the file (or on a read error).
int next_byte(cache_reader &r)
{
    if (r.pos == r.len) {
        r.len = crt::fread(r.buf, 1, sizeof r.buf, r.f);
        r.pos = 0;
        if (r.len == 0) return -1;
    }
    return r.buf[r.pos++];
}

bool read_u32(cache_reader &r, uint32_t *value)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
        int c = next_byte(r);
        if (c < 0) return false;
        v = v << 8 | static_cast<uint32_t>(c);
    }
    *value = v;
    return true;
}

// Reads a text of bytes >= 32 up to max characters, ended by TAB or LF (or,
// when first_byte >= 0, starting with that byte). Returns the ending byte, or
// -1 on any violation or at the end of the file.
int read_text(cache_reader &r, std::string &out, size_t max, int first_byte = -1)
{
    out.clear();
    if (first_byte >= 0) {
        if (first_byte == '\t' || first_byte == '\n') return first_byte;
        if (first_byte < 32) return -1;
        out.push_back(static_cast<char>(first_byte));
    }
    for (;;) {
        if (r.pos == r.len) {
            r.len = crt::fread(r.buf, 1, sizeof r.buf, r.f);
            r.pos = 0;
            if (r.len == 0) return -1;
        }
        size_t start = r.pos;
        while (r.pos < r.len && r.buf[r.pos] >= 32) r.pos++;
        out.append(reinterpret_cast<const char *>(r.buf + start), r.pos - start);
        if (out.size() > max) return -1;
        if (r.pos < r.len) {
            int c = r.buf[r.pos++];
            return c == '\t' || c == '\n' ? c : -1;
        }
    }
}

int fail_out_of_memory()
{
    catalogue_puts(6, 2, "Error: Out of memory while loading package database!");
    return -1;
}

// Reads one package record whose first byte is first; 0 or -1.
int read_record(cache_reader &r, int first, pkgdb *db, pkgdb_package **last, int repository_count)
{
    if (read_text(r, r.name, max_name, first) != '\t') return -1;
    if (read_text(r, r.description, max_description) != '\t') return -1;
    // The file is in database order: a name out of order (or twice) means damage.
    if (*last != &db->root && pkgdb_name_compare((*last)->name, r.name.c_str()) >= 0) return -1;
    pkgdb_package *pkg = pkgdb_add_package(db, *last, r.name.c_str(), r.description.c_str());
    if (pkg == nullptr) return fail_out_of_memory();
    *last = pkg;
    for (;;) {
        int repository = next_byte(r);
        uint32_t crc;
        if (repository < 0 || !read_u32(r, &crc)) return -1;
        // A repository beyond the configured ones would be read out of range later.
        if (repository >= repository_count) return -1;
        int end = read_text(r, r.version, max_version);
        if (end < 0) return -1;
        if (!pkgdb_add_version(pkg, repository, r.version.c_str(), crc)) return fail_out_of_memory();
        if (end == '\n') return 0;
    }
}

int load_records(cache_reader &r, uint32_t config_crc, long maxcachetime, int repository_count, time_t now, pkgdb *db)
{
    uint32_t stored_crc, stamp;
    if (next_byte(r) != cache_format || !read_u32(r, &stored_crc) || stored_crc != config_crc) return -1;
    if (!read_u32(r, &stamp)) return -1;
    int64_t written = stamp;
    int64_t current = static_cast<int64_t>(now);
    if (written > current || current > written + maxcachetime) return -1;
    if (next_byte(r) != '\n') return -1;
    pkgdb_package *last = &db->root;
    for (int c = next_byte(r); c >= 0; c = next_byte(r)) {
        if (read_record(r, c, db, &last, repository_count) != 0) return -1;
    }
    return crt::ferror(r.f) ? -1 : 0;
}

void put_u32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

// A file beside the cache: the directory of path and name.
std::string sibling_path(const char *path, const char *name)
{
    std::string p = path;
    size_t cut = p.find_last_of("\\/:");
    return (cut == std::string::npos ? std::string() : p.substr(0, cut + 1)) + name;
}

bool write_all(crt::FILE *f, const std::string &data)
{
    return data.empty() || crt::fwrite(data.data(), 1, data.size(), f) == data.size();
}

} // namespace

int pkgdb_load_cache_at(pkgdb *db, const char *path, uint32_t config_crc, long maxcachetime, int repository_count,
                        time_t now)
{
    crt::FILE *f = crt::fopen(path, "rb");
    if (f == nullptr) return -1;
    cache_reader *r = new (std::nothrow) cache_reader;
    if (r == nullptr) {
        crt::fclose(f);
        return fail_out_of_memory();
    }
    r->f = f;
    int result = load_records(*r, config_crc, maxcachetime, repository_count, now, db);
    if (result != 0 && crt::ferror(f)) {
        // Not a stale cache but an unreadable one: said, and the indexes are
        // loaded instead.
        catalogue_printf(6, 5, "Warning: Could not read db cache file at %s!", path);
        crt::printf("\n");
    }
    delete r;
    crt::fclose(f);
    return result;
}

int pkgdb_load_cache(pkgdb *db, const char *path, uint32_t config_crc, long maxcachetime, int repository_count)
{
    return pkgdb_load_cache_at(db, path, config_crc, maxcachetime, repository_count, crt::time(nullptr));
}

int pkgdb_save_cache_at(pkgdb *db, const char *path, uint32_t config_crc, time_t now)
{
    // Written to a scratch file and renamed over the cache only when complete:
    // a cut-off file must never load as a shorter database.
    std::string scratch = sibling_path(path, "tarven_c.tmp");
    crt::FILE *f = crt::fopen(scratch.c_str(), "wb");
    if (f == nullptr) {
        catalogue_printf(6, 4, "Warning: Could not open db cache file at %s!", path);
        crt::printf("\n");
        return -1;
    }
    std::string out;
    out.push_back(static_cast<char>(cache_format));
    put_u32(out, config_crc);
    put_u32(out, static_cast<uint32_t>(now));
    out.push_back('\n');
    bool ok = true;
    for (pkgdb_package *p = db->root.next; p != nullptr && ok; p = p->next) {
        out += p->name;
        out.push_back('\t');
        out += p->description;
        for (pkgdb_version *v = p->versions; v != nullptr; v = v->next) {
            out.push_back('\t');
            out.push_back(static_cast<char>(v->repository));
            put_u32(out, v->crc);
            out += v->version;
        }
        out.push_back('\n');
        if (out.size() >= io_block) {
            ok = write_all(f, out);
            out.clear();
        }
    }
    ok = ok && write_all(f, out);
    ok = crt::fclose(f) == 0 && ok;
    if (ok) {
        // DOS rename does not replace an existing file: the old cache steps
        // aside, and comes back when the new one cannot take its place.
        std::string old = sibling_path(path, "tarven_o.tmp");
        crt::remove(old.c_str());
        bool moved = crt::rename(path, old.c_str()) == 0;
        ok = crt::rename(scratch.c_str(), path) == 0;
        if (!ok && moved)
            crt::rename(old.c_str(), path);
        else if (moved)
            crt::remove(old.c_str());
    }
    if (!ok) {
        crt::remove(scratch.c_str());
        catalogue_printf(6, 4, "Warning: Could not open db cache file at %s!", path);
        crt::printf("\n");
        return -1;
    }
    return 0;
}

int pkgdb_save_cache(pkgdb *db, const char *path, uint32_t config_crc)
{
    return pkgdb_save_cache_at(db, path, config_crc, crt::time(nullptr));
}
