// The hand-over from the front end to the modules that own each action.
#include "actions.h"

#include "frontend.h"
#include "net.h"
#include "pkgdb.h"
#include "talmora/crt.h"
#include "talmora/tcpkit.h"

namespace {

void not_built(const char *what)
{
    crt::printf("The %s action is not built yet.\n", what);
}

}  // namespace

void run_search(tarven_run &run, const char *text, int verbose)
{
    search_packages(run.db, text, verbose, run.cfg.repositories);
}

void run_install(tarven_run &, const char *)
{
    not_built("install");
}

void run_install_local(tarven_run &, const char *, const char *)
{
    not_built("install");
}

void run_remove(tarven_run &, const char *)
{
    not_built("remove");
}

void run_update_one(tarven_run &, const char *)
{
    not_built("update");
}

void run_update_all(tarven_run &)
{
    not_built("update");
}

void run_listlocal(tarven_run &, const char *)
{
    not_built("listlocal");
}

void run_listfiles(tarven_run &, const char *)
{
    not_built("listfiles");
}

void run_checkupdates(tarven_run &)
{
    not_built("checkupdates");
}

int start_network()
{
    return net_init() == 0 ? 0 : -1;
}

const char *network_version_text()
{
    return tcpkit::version_text();
}
