// Start-up and dispatch: environment, configuration, action word, TEMP write
// test, network start, database, action.
#include "frontend.h"

#include <cstring>

#include "actions.h"
#include "catalogue.h"
#include "help.h"
#include "install.h"
#include "run_lock.h"
#include "talmora/crt.h"
#include "talmora/dpmi.h"
#include "text.h"

namespace {

// Carries one run from start-up to a single action, with the tarven_run owned by tarven_main as
// the shared state. The message catalogue opens first because the environment check already prints
// through it, and the configuration is loaded before dispatch because its flags and repository
// list steer what happens there. Dispatch is a ladder of growing needs: a local listing leaves it
// before a repository is asked for, and a local zip file before the network starts. However
// dispatch ends, tarven_main then releases the database, the configuration and the catalogue.
constexpr uint32_t low_memory = 3145728; // below this the run may fail for want of memory
const char default_repository[] = "http://packages.talmora.org/repo/";

enum action {
    act_search,
    act_vsearch,
    act_install,
    act_install_nosrc,
    act_install_wsrc,
    act_remove,
    act_update,
    act_listlocal,
    act_listfiles,
    act_dumpcfg,
    act_license,
    act_checkupdates,
};

struct action_word {
    const char *word;
    action act;
    // Limits for the arguments after the action word; a minimum of 0 means the action can be
    // handed a null argument.
    int min_args, max_args;
};

const action_word action_words[] = {
    {"search", act_search, 0, 1},
    {"vsearch", act_vsearch, 0, 1},
    {"install", act_install, 1, 1},
    {"install-nosrc", act_install_nosrc, 1, 1},
    {"install-wsrc", act_install_wsrc, 1, 1},
    {"remove", act_remove, 1, 1},
    {"update", act_update, 0, 1},
    {"listlocal", act_listlocal, 0, 1},
    {"showinstalled", act_listlocal, 0, 1},
    {"listfiles", act_listfiles, 1, 1},
    {"dumpcfg", act_dumpcfg, 0, 0},
    {"license", act_license, 0, 0},
    {"checkupdates", act_checkupdates, 0, 0},
};

const action_word *find_action(const char *word)
{
    for (const action_word &a : action_words)
        if (equals_nocase(word, a.word)) return &a;
    return nullptr;
}

void line_end() { crt::fputc('\n', crt::c_stdout); }

// DOSDIR, then TEMP; 0, or -1 after printing what is missing.
int check_environment(tarven_run &run)
{
    const char *dosdir = crt::getenv("DOSDIR");
    if (!dosdir) {
        catalogue_puts(2, 2, "%DOSDIR% not set! You should make it point to the Talmora main directory.");
        catalogue_puts(2, 3, "Example: SET DOSDIR=C:\\TALM");
        return -1;
    }
    const char *temp = crt::getenv("TEMP");
    if (!temp) {
        catalogue_puts(2, 0, "%TEMP% not set! You should make it point to a writeable directory.");
        catalogue_puts(2, 1, "Example: SET TEMP=C:\\TEMP");
        return -1;
    }
    run.dosdir = dosdir;
    run.temp = temp;
    const char *cfg = crt::getenv("TARVEN.CFG");
    // With DOSDIR=C:\TALM and no TARVEN.CFG variable this gives C:\TALM\bin\tarven.cfg.
    run.config_path = cfg ? std::string(cfg) : run.dosdir + "\\bin\\tarven.cfg";
    return 0;
}

void check_free_memory()
{
    dpmi::free_memory_info info;
    // A failed query prints nothing, and a low figure only warns: the run goes on either way.
    if (dpmi::get_free_memory_info(info) == 0 && info.largest_free_block < low_memory)
        catalogue_puts(2, 17, "WARNING: Virtual memory too low. TARVEN might behave unreliably.");
}

// Proves TEMP writable with TEMP\tarven.tmp; 0, or -1 after printing 2.18.
int check_temp_writable(const tarven_run &run)
{
    std::string path = run.temp + "\\tarven.tmp";
    crt::FILE *f = crt::fopen(path.c_str(), "wb");
    bool ok = f && crt::fwrite("TARVEN", 1, 6, f) == 6;
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here
    // although fwrite reported all six.
    if (f && crt::fclose(f) != 0) ok = false;
    if (ok) return 0;
    // This text is a printf format, hence the doubled percent signs; the catalogue_puts texts
    // above write %TEMP% with single ones.
    catalogue_printf(2, 18, "ERROR: Unable to write in the '%s' directory. Check your %%TEMP%% variable.",
                     run.temp.c_str());
    line_end();
    return -1;
}

void print_no_repository()
{
    catalogue_puts(2, 5, "No repository is configured. You need at least one.");
    catalogue_puts(2, 6, "You should place in your configuration file at least one entry of such form:");
    crt::printf("REPO %s\n", default_repository);
    crt::puts("");
}

// TCP/IP starts once, before the first repository that is not a local directory.
int start_network_if_needed(const tarven_run &run)
{
    // The first repository that is not local settles the matter, so two remote ones still start
    // TCP/IP once, and a list of local directories never does.
    for (const std::string &repo : run.cfg.repositories)
        if (!is_local_path(repo)) {
            if (start_network() < 0) {
                catalogue_puts(2, 15, "Error: TCP/IP initialization failed!");
                return -1;
            }
            return 0;
        }
    return 0;
}

// Everything after the configuration is loaded: the action word and its road.
void dispatch(tarven_run &run, int argc, char **argv)
{
    if (argc < 2) {
        print_help();
        return;
    }
    const action_word *a = find_action(argv[1]);
    if (!a) {
        print_help();
        return;
    }
    // The two install variants override the configured source setting in memory for this run;
    // plain install keeps what the file said.
    if (a->act == act_install_nosrc) run.cfg.install_flags |= install_no_sources;
    if (a->act == act_install_wsrc) run.cfg.install_flags &= ~uint32_t(install_no_sources);
    // For "tarven install foo" argc is 3, which leaves one argument.
    int nargs = argc - 2;
    if (nargs < a->min_args || nargs > a->max_args) {
        catalogue_puts(2, 4, "Invalid number of arguments. Run tarven without any parameter for help.");
        return;
    }
    const char *arg = nargs ? argv[2] : nullptr;
    bool install = a->act == act_install || a->act == act_install_nosrc || a->act == act_install_wsrc;
    bool names_package = install || a->act == act_remove || a->act == act_listfiles || a->act == act_update;
    // DOS reserves names such as CON in every directory, so a package of that name could not have
    // ordinary files. For a zip file the derived name is tested: C:\PKG\CON.ZIP is checked as CON.
    // Search and listlocal take a text to match, not a package name, and skip this.
    if (arg && names_package) {
        std::string name = install && is_local_zip(arg) ? local_zip_package_name(arg) : std::string(arg);
        if (is_device_name_of(name)) {
            catalogue_printf(2, 19, "Error: '%s' is the name of a device, not of a package.", name.c_str());
            line_end();
            return;
        }
    }

    // Every action but the licence may change TEMP's scratch files or DOSDIR.
    if (a->act != act_license) lock_run(run.dosdir.c_str(), run.temp.c_str());
    // Removal branches off before the TEMP write test, so a full or read-only TEMP does not refuse
    // it here.
    if (a->act == act_remove) {
        run_remove(run, arg);
        return;
    }
    if (a->act == act_license) {
        print_license();
        return;
    }
    if (check_temp_writable(run) < 0) return;
    if (a->act == act_listlocal) {
        run_listlocal(run, arg);
        return;
    }
    if (a->act == act_listfiles) {
        run_listfiles(run, arg);
        return;
    }
    // The install test must come first: it implies exactly one argument, while is_local_zip would
    // run strlen on the null arg of a bare update.
    if (install && is_local_zip(arg)) {
        run_install_local(run, arg, local_zip_package_name(arg).c_str());
        return;
    }
    if (run.cfg.repositories.empty()) {
        print_no_repository();
        return;
    }
    if (start_network_if_needed(run) < 0) return;
    if (a->act == act_dumpcfg) {
        dump_config(run);
        return;
    }
    if (load_database(run) < 0) return;
    switch (a->act) {
    case act_search:
    case act_vsearch: run_search(run, arg, a->act == act_vsearch); break;
    case act_install:
    case act_install_nosrc:
    case act_install_wsrc: run_install(run, arg); break;
    case act_update:
        if (arg)
            run_update_one(run, arg);
        else
            run_update_all(run);
        break;
    case act_checkupdates: run_checkupdates(run); break;
    // The remaining actions have already returned further up.
    default: break;
    }
}

} // namespace

bool is_local_zip(const char *arg)
{
    size_t n = std::strlen(arg);
    // The length test keeps arg + n - 4 inside the string and refuses a bare ".zip", which would
    // leave an empty package name.
    return n > 4 && equals_nocase(arg + n - 4, ".zip");
}

std::string local_zip_package_name(const char *zip_path)
{
    std::string name = zip_path;
    // The directory part goes first, so that a full stop in a directory name cannot be taken for
    // the extension. C:\GET\FOO.1.ZIP becomes FOO.1.ZIP and then FOO.1.
    size_t sep = name.find_last_of("/\\");
    if (sep != std::string::npos) name.erase(0, sep + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

int tarven_main(int argc, char **argv)
{
    tarven_run run;
    catalogue_open("TARVEN");
    // A replacement text has to keep both conversions in this order, since the download client
    // passes a label and then a long.
    run.progress_format = catalogue_get_format(11, 0, "Downloading %s... %ld bytes");
    if (check_environment(run) < 0) {
        catalogue_close();
        return 0;
    }
    check_free_memory();
    if (load_config(run.config_path.c_str(), run.cfg) < 0) {
        catalogue_close();
        return 5;
    }
    dispatch(run, argc, argv);
    // Also reached when dispatch left before load_database, with run.db still null.
    free_database(run);
    free_config(run.cfg);
    catalogue_close();
    return 0;
}
