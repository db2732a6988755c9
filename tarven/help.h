// Texts of the front end: help, licence and the configuration dump.
#pragma once

struct tarven_run;

void print_help();
void print_license();
void dump_config(const tarven_run &run);
