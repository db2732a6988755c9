// The package database of a run: from the cache when it is still good, else
// from every repository's index, downloaded and unpacked in TEMP.
#include "actions.h"
#include "catalogue.h"
#include "download.h"
#include "frontend.h"
#include "gunzip.h"
#include "pkgdb.h"
#include "talmora/crt.h"
#include "text.h"

namespace {

// Merges repository k into run.db; 0, or -1 when it was skipped (its message printed).
int load_repository(tarven_run &run, int k, const std::string &zipped, const std::string &unpacked)
{
    const std::string &repo = run.cfg.repositories[size_t(k)];
    catalogue_printf(2, 16, "Loading %s...", repo.c_str());
    crt::fputc('\n', crt::c_stdout);
    std::string index = repo + "index.gz";
    if (!is_local_path(repo)) {
        if (http_get(index.c_str(), zipped.c_str(), run.cfg.proxy_host.c_str(), run.cfg.proxy_port, nullptr) <= 0) {
            crt::remove(zipped.c_str());
            catalogue_puts(2, 10, "Repository download failed!");
            return -1;
        }
        index = zipped;
    }
    int rc = gunzip_file(index.c_str(), unpacked.c_str(), pkgdb_max_index_size);
    if (index == zipped) crt::remove(zipped.c_str());
    if (rc == 0) rc = pkgdb_load_index(run.db, unpacked.c_str(), k);
    if (rc == 0) return 0;
    crt::remove(unpacked.c_str());
    catalogue_puts(2, 11, "An error occured while trying to load repository from tmp file...");
    crt::printf("Error code: %d\n", rc);
    return -1;
}

} // namespace

int load_database(tarven_run &run)
{
    run.db = pkgdb_new();
    if (!run.db) return -1;
    std::string cache = run.temp + "\\tarven.db";
    int count = int(run.cfg.repositories.size());
    if (pkgdb_load_cache(run.db, cache.c_str(), run.cfg.crc32, run.cfg.maxcachetime, count) == 0) {
        catalogue_puts(2, 13, "Package database loaded from local cache.");
        return 0;
    }
    pkgdb_free(&run.db);
    run.db = pkgdb_new();
    if (!run.db) return -1;
    std::string zipped = run.temp + "\\tarven_z.tmp";
    std::string unpacked = run.temp + "\\tarven.tmp";
    for (int k = 0; k < count; k++)
        if (load_repository(run, k, zipped, unpacked) < 0)
            run.cfg.maxcachetime = 0; // what was loaded is incomplete: no cache this run
    if (run.cfg.maxcachetime > 0) pkgdb_save_cache(run.db, cache.c_str(), run.cfg.crc32);
    return 0;
}

void free_database(tarven_run &run)
{
    if (run.db) pkgdb_free(&run.db);
}
