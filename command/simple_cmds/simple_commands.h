// The small commands that set or show a state, beside those declared in
// command_table.h.
#pragma once

int builtin_beep(const char *arguments);
int builtin_break(const char *arguments);
int builtin_verify(const char *arguments);
int builtin_lfnfor(const char *arguments);
int builtin_pause(const char *arguments);
int builtin_ctty(const char *arguments);
int builtin_chcp(const char *arguments);
