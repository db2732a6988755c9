// One call per action into the module that owns it. The front end decides
// what runs and when; these only hand over.
#pragma once

struct tarven_run;

void run_search(tarven_run &run, const char *text, int verbose);
void run_install(tarven_run &run, const char *name);
void run_install_local(tarven_run &run, const char *zip_path, const char *package);
void run_remove(tarven_run &run, const char *name);
void run_update_one(tarven_run &run, const char *name);
void run_update_all(tarven_run &run);
void run_listlocal(tarven_run &run, const char *filter);
void run_listfiles(tarven_run &run, const char *name);
void run_checkupdates(tarven_run &run);

// Starts TCP/IP (once per run); 0, or -1 when it failed (the caller prints 2.15).
int start_network();

// Loads the package database from the cache or from every repository's
// index into run.db; 0, or -1 when it cannot be created (nothing printed).
int load_database(tarven_run &run);
void free_database(tarven_run &run);

// The TCP/IP kit's version text for the help.
const char *network_version_text();
