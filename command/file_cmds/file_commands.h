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
