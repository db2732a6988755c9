// The hand-over from the front end to the modules that own each action.
#include "actions.h"

#include "catalogue.h"
#include "frontend.h"
#include "install.h"
#include "local_packages.h"
#include "net.h"
#include "pkgdb.h"
#include "talmora/crt.h"
#include "talmora/tcpkit.h"
#include "updates.h"

namespace {

// install_prepare, then install_extract when it hands over an entry list. A
// package that an install cut short left incomplete is installed again
// over what it left.
void install_package(tarven_run &run, pkgdb *db, std::string &name, const char *zip_path)
{
    lowercase_text(name);
    uint32_t flags = run.cfg.install_flags;
    // Looked up after the name is lowercased, the same form run_install tests, so both reach the
    // same answer.
    bool repair = is_package_incomplete(name.c_str(), run.dosdir.c_str());
    if (repair) {
        print_reinstall(name.c_str());
        flags |= install_updating;
    }
    crt::FILE *zip = nullptr;
    zip_entry *list = install_prepare(db, name, run.temp.c_str(), zip_path, flags, run.cfg, &zip, run.progress_format,
                                      run.dosdir.c_str());
    // The old remains are removed only below this point, so a repair whose preparation gives no
    // list does not reach remove_package.
    if (!list) return;
    // Only a repair removes the old package first. If that fails, the list is freed and nothing is
    // extracted; both branches go on to close the archive.
    if (repair && remove_package(name.c_str(), run.dosdir.c_str()) != 0)
        zip_free_list(&list);
    else
        install_extract(name.c_str(), run.dosdir.c_str(), run.cfg.dirs, list, zip);
    crt::fclose(zip);
}

} // namespace

void run_search(tarven_run &run, const char *text, int verbose)
{
    search_packages(run.db, text, verbose, run.cfg.repositories);
}

// An installed package is refused, but an incomplete one skips that test so that install_package
// can repair it. The lowercase copy serves only the incomplete check; refuse_if_installed gets the
// name as typed.
void run_install(tarven_run &run, const char *package)
{
    std::string name = package, lower = package;
    lowercase_text(lower);
    if (!is_package_incomplete(lower.c_str(), run.dosdir.c_str())
        && refuse_if_installed(name.c_str(), run.dosdir.c_str()) != 0)
        return;
    install_package(run, run.db, name, nullptr);
}

void run_install_local(tarven_run &run, const char *zip_path, const char *package)
{
    std::string name = package;
    // With an archive path given, no database is passed.
    install_package(run, nullptr, name, zip_path);
}

void run_remove(tarven_run &run, const char *name) { remove_package(name, run.dosdir.c_str()); }

void run_update_one(tarven_run &run, const char *name)
{
    if (!is_package_installed(name, run.dosdir.c_str())) {
        catalogue_printf(10, 6, "Package %s is not installed.", name);
        crt::puts("");
        return;
    }
    // An incomplete package goes to update_package without a search for a newer version, since it
    // needs its files again even when it is current. For a complete one, a nonzero result from
    // check_updates means there is nothing to install.
    if (is_package_incomplete(name, run.dosdir.c_str())) {
        print_reinstall(name);
    } else if (check_updates(run.dosdir.c_str(), run.db, run.cfg.repositories, name) != 0) {
        catalogue_printf(10, 2, "No update found for the '%s' package.", name);
        crt::puts("");
        return;
    }
    update_package(name, run.dosdir.c_str(), run.db, run.cfg, run.temp.c_str(), run.progress_format);
}

void run_update_all(tarven_run &run)
{
    update_all_packages(run.dosdir.c_str(), run.db, run.cfg, run.temp.c_str(), run.progress_format);
}

void run_listlocal(tarven_run &run, const char *filter) { list_local_packages(filter, run.dosdir.c_str()); }

void run_listfiles(tarven_run &run, const char *name) { list_package_files(name, run.dosdir.c_str()); }

// Unlike run_update_one, this names no package and drops the result, as no update follows from it.
void run_checkupdates(tarven_run &run) { check_updates(run.dosdir.c_str(), run.db, run.cfg.repositories, nullptr); }

// Folds every nonzero result of net_init into -1, so a caller can tell failure but not its cause.
int start_network() { return net_init() == 0 ? 0 : -1; }

const char *network_version_text() { return tcpkit::version_text(); }
