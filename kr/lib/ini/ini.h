// One entry of one section of an INI-shaped file (kr.ini, the history file,
// the style files), read afresh through the line reader at every question.
#pragma once

// The value of key in section, in shared_text_buffer, or null when the file
// cannot be read, the section or key is missing or the value is empty. A
// null file is argument 0 of the program with the extension ".ini".
char *ini_read_entry(const char *section, const char *key, const char *file);
// The entry whose key is n's two digits ("00" to "99") in ini_path.
char *ini_read_numbered(const char *section, int n);
// The box for an entry the program needs but did not find.
void ini_entry_error(const char *section, const char *entry);
