// The cache file tarven.db: loading any bytes. The configuration CRC-32 and
// the clock are taken from the input's own header so that the records are
// reached; what loads is saved again and must load back the same.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "fuzz_pkgdb.h"
#include "pkgdb.h"

namespace {

uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint32_t crc = size >= 5 ? be32(data + 1) : 0;
    // A minute after the stamp, within the 32-bit times the file holds.
    uint32_t stamp = size >= 9 ? be32(data + 5) : 0;
    time_t now = time_t(stamp) + (stamp > 0xFFFFFFFFu - 60 ? 0 : 60);
    std::string path = fuzz::put_file("tarven.db", data, size);
    pkgdb *db = pkgdb_new();
    int rc = pkgdb_load_cache_at(db, path.c_str(), crc, 7200, 3, now);
    if (rc == 0) {
        for (pkgdb_package *p = db->root.next; p && p->next; p = p->next)
            FUZZ_CHECK(pkgdb_name_compare(p->name, p->next->name) < 0);
        FUZZ_CHECK(pkgdb_save_cache_at(db, "C:\\again.db", crc, now) == 0);
        pkgdb *back = pkgdb_new();
        FUZZ_CHECK(pkgdb_load_cache_at(back, "C:\\again.db", crc, 7200, 3, now) == 0);
        FUZZ_CHECK(fuzz::count_versions(back) == fuzz::count_versions(db));
        pkgdb_free(&back);
    }
    pkgdb_free(&db);
    return 0;
}
