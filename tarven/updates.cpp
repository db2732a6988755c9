// checkupdates and update: installed versions against the package database.
#include "updates.h"

#include "catalogue.h"
#include "install.h"
#include "local_packages.h"
#include "pkgdb.h"
#include "talmora/crt.h"
#include "version.h"

namespace {

const char line_clear[] = "\r                                       \r"; // CR, 39 blanks, CR

void print_progress(size_t index, size_t count, const std::string &name)
{
    catalogue_printf(10, 7, "Looking for updates...");
    crt::printf(" %ld%% (%s)        \r", long(index * 100 / count), name.c_str());
    crt::fflush(crt::c_stdout);
}

// The version of an installed package as listlocal shows it.
std::string installed_version(const std::string &name, const char *dosdir)
{
    std::string version;
    std::string lsm = std::string(dosdir) + "\\appinfo\\" + name + ".lsm";
    if (lsm_read_version(lsm.c_str(), version, 64) != 0) version = "(unknown version)";
    return version;
}

// The number of the package's versions in the database that are newer than
// the installed one. With report, each is printed under a head line naming
// the package, and an empty line follows them; without, only the empty line.
int newer_versions(pkgdb *db, const std::vector<std::string> &repositories, const std::string &name,
                   const std::string &version, bool report)
{
    pkgdb_package *pkg = pkgdb_find(db, name.c_str(), nullptr);
    if (!pkg) return 0;
    int newer = 0;
    for (const pkgdb_version *v = pkg->versions; v; v = v->next) {
        if (version_compare(version.c_str(), v->version) != 1) continue;
        if (report && newer == 0) {
            crt::fputs(line_clear, crt::c_stdout);
            catalogue_printf(10, 0, "%s (local version: %s)", name.c_str(), version.c_str());
            crt::puts("");
        }
        newer++;
        if (report) {
            const char *repo = v->repository < repositories.size() ? repositories[v->repository].c_str() : "?";
            crt::fputs(line_clear, crt::c_stdout);
            crt::fputs("  ", crt::c_stdout);
            catalogue_printf(10, 1, "version %s at %s", v->version, repo);
            crt::puts("");
        }
    }
    if (newer) crt::puts("");
    return newer;
}

} // namespace

int check_updates(const char *dosdir, pkgdb *db, const std::vector<std::string> &repositories, const char *name)
{
    if (name) {
        // One package: its own LSM is all there is to read.
        if (!is_package_installed(name, dosdir)) return -1;
        return newer_versions(db, repositories, name, installed_version(name, dosdir), false) ? 0 : -1;
    }
    std::vector<std::string> names, versions;
    int count = scan_local_packages(names, versions, nullptr, dosdir);
    int found = 0, last = -1;
    for (int i = 0; i < count; i++) {
        print_progress(size_t(i), size_t(count), names[size_t(i)]);
        bool newer;
        if (is_package_incomplete(names[size_t(i)].c_str(), dosdir)) {
            crt::fputs(line_clear, crt::c_stdout);
            catalogue_printf(10, 8, "%s was not installed completely: update installs it again.",
                             names[size_t(i)].c_str());
            crt::puts("");
            newer = true;
        } else {
            newer = newer_versions(db, repositories, names[size_t(i)], versions[size_t(i)], true) > 0;
        }
        found += newer;
        last = newer ? 0 : -1;
    }
    crt::fputs(line_clear, crt::c_stdout);
    catalogue_printf(10, 5, "%d package update(s) found.", found);
    crt::puts("");
    return last;
}

namespace {

// The old version is gone and the new list could not be written: an empty
// list (which even a full disk takes) keeps the package known, as one to
// install again, instead of lost.
void keep_incomplete(const char *name, const char *dosdir)
{
    crt::FILE *f = crt::fopen(package_list_path(name, dosdir).c_str(), "wb");
    if (f) crt::fclose(f);
}

} // namespace

void print_reinstall(const char *name)
{
    catalogue_printf(3, 24, "Package %s was not installed completely. Installing it again...", name);
    crt::puts("");
}

int update_package(const std::string &package, const char *dosdir, pkgdb *db, const config_settings &cfg,
                   const char *temp, const std::string &progress_format)
{
    std::string name = package;
    crt::FILE *zip = nullptr;
    zip_entry *list = install_prepare(db, name, temp, nullptr, cfg.install_flags | install_updating, cfg, &zip,
                                      progress_format, dosdir);
    if (!list) return -1;
    int rc = 0;
    if (remove_package(name.c_str(), dosdir) != 0) {
        zip_free_list(&list);
        rc = -1;
    } else {
        long errors = install_extract(name.c_str(), dosdir, cfg.dirs, list, zip);
        if (errors == -2) keep_incomplete(name.c_str(), dosdir);
        if (errors != 0) rc = -1;
    }
    crt::fclose(zip);
    return rc;
}

void update_all_packages(const char *dosdir, pkgdb *db, const config_settings &cfg, const char *temp,
                         const std::string &progress_format)
{
    std::vector<std::string> names, versions;
    int count = scan_local_packages(names, versions, nullptr, dosdir);
    if (count < 0) count = 0;
    int updated = 0, failed = 0;
    for (size_t i = 0; i < size_t(count); i++) {
        print_progress(i, size_t(count), names[i]);
        if (is_package_incomplete(names[i].c_str(), dosdir)) {
            crt::fputs(line_clear, crt::c_stdout);
            print_reinstall(names[i].c_str());
        } else {
            // The scan has read every installed version: the check of this
            // package alone reads nothing more.
            if (!newer_versions(db, cfg.repositories, names[i], versions[i], false)) continue;
            crt::fputs(line_clear, crt::c_stdout);
            catalogue_printf(10, 3, "An update of '%s' has been found. Update in progress...", names[i].c_str());
            crt::puts("");
        }
        if (update_package(names[i], dosdir, db, cfg, temp, progress_format) == 0)
            updated++;
        else
            failed++;
    }
    crt::fputs(line_clear, crt::c_stdout);
    catalogue_printf(10, 4, "%d package(s) checked, %d package(s) updated, %d package(s) failed.", count, updated,
                     failed);
    crt::puts("");
}
