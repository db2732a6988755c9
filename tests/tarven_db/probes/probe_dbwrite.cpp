// Test probe: the database cache and gunzip writing to drive D:, which the
// test maps to a full disk. Merges C:\PKGS\INDEX, saves the cache to
// D:\TARVEN.DB and unpacks C:\PKGS\INDEX.GZ to D:\OUT, printing each result.
#include "gunzip.h"
#include "pkgdb.h"
#include "talmora/crt.h"
#include "talmora/machine.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0) return 1;
    pkgdb *db = pkgdb_new();
    crt::printf("index %d\n", pkgdb_load_index(db, "C:\\PKGS\\INDEX", 0));
    crt::printf("save %d\n", pkgdb_save_cache(db, "D:\\TARVEN.DB", 1));
    crt::printf("gunzip %d\n", gunzip_file("C:\\PKGS\\INDEX.GZ", "D:\\OUT"));
    pkgdb_free(&db);
    crt::fflush(crt::c_stdout);
    return 0;
}
