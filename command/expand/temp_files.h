// Temporary files: the pipes' stage files, SET /E's output and every other
// scratch file of the shell, named "CMD<counter in hex><extension>".
#pragma once
#include <string>

// Full name of a newly created, empty file in the first directory that
// takes one: TEMP, TMP, TEMPDIR, TMPDIR, \TEMP, \TMP, the current
// directory, the boot drive's root. "" with message 7 when none does.
std::string temp_file();

// Full name of a newly created, empty file in directory (nullptr: the
// current one) with the extension (nullptr: none); "" when none can be made.
std::string temp_file_in(const char *directory, const char *extension);

// Deletes the file (nothing for "") and clears the name.
void temp_file_delete(std::string &name);
