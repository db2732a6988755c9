// The commands that work on files and directories by name, and the
// helpers they share.
#pragma once
#include <string>

int builtin_cd(const char *arguments);
int builtin_cdd(const char *arguments);
int builtin_md(const char *arguments);
int builtin_rd(const char *arguments);
int builtin_del(const char *arguments);
int builtin_ren(const char *arguments);
int builtin_type(const char *arguments);
int builtin_truename(const char *arguments);
int builtin_which(const char *arguments);

// Cuts trailing '\' while the text is longer than one character and the
// '\' does not follow ':' ("\" and "C:\" stay).
void trim_trailing_backslashes(std::string &path);

// The short form of the path's directory followed by its last part as
// written: for a name that does not exist yet (MD) or a pattern (DEL), whose
// own short form would be upper-cased or spelled with '?'s.
std::string short_parent_name(const std::string &path);
