// Message catalogue: every user-visible text of the package manager is a set
// number, a message number and a built-in English text; a catalogue file
// found through NLSPATH and LANG may translate any of them.
//
// Sets: 1 help, 2 general, 3 install, 4 remove, 5 search and list,
// 6 database, 7 configuration, 8 zip, 9 local packages, 10 updates,
// 11 download progress.
#pragma once
#include <string>

// Finds and loads the catalogue of the program name ("TARVEN"). Returns 1
// when a file was loaded, 0 when NLSPATH was searched in vain, -1 when LANG or
// NLSPATH is unset or a catalogue is already loaded ("cat already open" is
// printed then). A name holding a backslash is the path of the one file to load.
int catalogue_open(const char *name);

// Clears the loaded flag; the entries stay and lookups keep working.
void catalogue_close();

// The catalogue's text for set.number, or builtin when it has none. The text
// belongs to the catalogue (or the caller); never free it.
const char *catalogue_get(int set, int number, const char *builtin);

// As catalogue_get, for a text that is used as a printf format: the
// catalogue's text only when its conversions are those of builtin (same
// argument types in the same order, no %n), else builtin.
const char *catalogue_get_format(int set, int number, const char *builtin);

// Writes the message and a line end to standard output.
void catalogue_puts(int set, int number, const char *builtin);

// Prints the message as a printf format with the values, no line end. A
// translation whose conversions differ from builtin's is not used.
void catalogue_printf(int set, int number, const char *builtin, ...) __attribute__((format(printf, 3, 4)));

// Loads one catalogue file; 1 when it could be opened (even if it holds no
// entries), 0 otherwise, -1 when a read failed (after 2.20; nothing of it
// is kept). A key given again replaces the earlier text.
int catalogue_load_file(const char *path);

// Decodes the escapes of a catalogue text in place and returns it.
char *catalogue_unescape(char *text);

// True when the two printf formats take the same arguments in the same order
// and neither writes through %n.
bool formats_compatible(const char *builtin, const char *candidate);

// Forgets every entry and clears the loaded flag (for tests).
void catalogue_reset();
