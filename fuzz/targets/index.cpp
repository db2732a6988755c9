// An unpacked repository index merged into the database (twice, as two
// repositories), then saved to the cache and loaded back.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "fuzz_pkgdb.h"
#include "pkgdb.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::put_file("tarven.tmp", data, size);
    pkgdb *db = pkgdb_new();
    int first = pkgdb_load_index(db, path.c_str(), 0);
    pkgdb_load_index(db, path.c_str(), 1);
    // The list is sorted and each name occurs once.
    for (pkgdb_package *p = db->root.next; p && p->next; p = p->next)
        FUZZ_CHECK(pkgdb_name_compare(p->name, p->next->name) < 0);

    if (first == 0) {
        const time_t now = 1700000000;
        FUZZ_CHECK(pkgdb_save_cache_at(db, "C:\\tarven.db", 0x1234, now) == 0);
        pkgdb *back = pkgdb_new();
        int rc = pkgdb_load_cache_at(back, "C:\\tarven.db", 0x1234, 7200, 2, now);
        FUZZ_CHECK(rc == 0);
        FUZZ_CHECK(fuzz::count_versions(back) == fuzz::count_versions(db));
        pkgdb_free(&back);
    }
    pkgdb_free(&db);
    return 0;
}
