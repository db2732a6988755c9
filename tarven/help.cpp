// The help text, the licence and the configuration dump.
#include "help.h"

#include "actions.h"
#include "catalogue.h"
#include "frontend.h"
#include "talmora/crt.h"

// Prints the front end's fixed texts and the loaded settings to standard output. Dispatch shows
// the help when the action word is absent or unknown, and calls the other two for their own action
// words. Translatable lines go through the catalogue with a set number, a message number and an
// English text, while the version line, the licence and the setting names are printed directly.
// The message numbers do not follow the order on the screen, so a line can move without being
// renumbered, but a number must keep its meaning or existing catalogues would show the wrong text.
void print_help()
{
    crt::puts("TARVEN v0.99.4 Copyright (C) 2026 The Talmora developers");
    catalogue_puts(1, 0, "This is a network package manager for Talmora.");
    crt::puts("");
    catalogue_puts(1, 1, "Usage: TARVEN action [parameters]");
    crt::puts("");
    catalogue_puts(1, 2, "Where action is one of the following:");
    catalogue_puts(1, 3, " search [string]   - Search net repositories for package containing 'string'");
    catalogue_puts(1, 4, " vsearch [string]  - Same as 'search', but prints also source repositories");
    catalogue_puts(1, 5, " install pkg       - Install the package 'pkg' (or local zip file)");
    catalogue_puts(1, 10, " install-nosrc pkg - Install the package 'pkg' (or local zip file) w/o sources");
    catalogue_puts(1, 11, " install-wsrc pkg  - Install the package 'pkg' (or local zip file) with sources");
    catalogue_puts(1, 6, " remove pkgname    - Remove the package 'pkgname'");
    catalogue_puts(1, 16, " listlocal [str]   - List all local (installed) packages containing 'str'");
    catalogue_puts(1, 18, " listfiles pkg     - List files owned by the package 'pkg'");
    catalogue_puts(1, 13, " checkupdates      - check for available updates of packages and display them");
    catalogue_puts(1, 15, " update [pkg]      - update 'pkg' to last version (or all packages if no arg)");
    catalogue_puts(1, 7, " dumpcfg           - print out the configuration loaded from the cfg file");
    catalogue_puts(1, 8, " license           - print out the license of this program");
    crt::puts("");
    catalogue_puts(1, 9, "TARVEN is linked against the Watt-32 version below:");
    crt::puts(network_version_text());
}

// Written as one string with fputs, which adds no line end of its own; the text therefore carries
// its last newline itself.
void print_license()
{
    crt::fputs("TARVEN - a network package manager for Talmora\n"
               "Copyright (C) 2026 The Talmora developers\n"
               "\n"
               "Permission is hereby granted, free of charge, to any person obtaining a copy\n"
               "of this software and associated documentation files (the \"Software\"), to deal\n"
               "in the Software without restriction, including without limitation the rights\n"
               "to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
               "copies of the Software, and to permit persons to whom the Software is\n"
               "furnished to do so, subject to the following conditions:\n"
               "\n"
               "The above copyright notice and this permission notice shall be included in all\n"
               "copies or substantial portions of the Software.\n"
               "\n"
               "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
               "IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
               "FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
               "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
               "LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
               "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE\n"
               "SOFTWARE.\n",
               crt::c_stdout);
}

// Reads the settings as they stand in memory after loading, so defaults filled in by then would
// show as well as lines from the file.
void dump_config(const tarven_run &run)
{
    const config_settings &cfg = run.cfg;
    // The cast makes the argument match %ld whatever integer type the setting has.
    crt::printf("maxcachetime: %ld seconds\n", long(cfg.maxcachetime));
    // The flag is stored in the negative and shown in the positive: install_no_sources set prints
    // 0, clear prints 1.
    crt::printf("installsources: %d\n", (cfg.install_flags & install_no_sources) ? 0 : 1);
    crt::puts("");
    for (const custom_dir &d : cfg.dirs) crt::printf("%s -> %s\n", d.name.c_str(), d.path.c_str());
    // The separating blank line appears only if the loop above printed a directory.
    if (!cfg.dirs.empty()) crt::puts("");
    catalogue_puts(2, 8, "The list of configured tarven repositories follows:");
    // A repository is printed with puts and not as a format, so a URL containing %20 comes out
    // unchanged.
    for (const std::string &repo : cfg.repositories) crt::puts(repo.c_str());
    crt::puts("");
}
