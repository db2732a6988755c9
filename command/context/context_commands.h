// The internal commands of the context store, and MEMORY, which reports it.
#pragma once

int builtin_alias(const char *arguments);
int builtin_history(const char *arguments);
int builtin_dirs(const char *arguments);
int builtin_pushd(const char *arguments);
int builtin_popd(const char *arguments);
int builtin_doskey(const char *arguments);
int builtin_memory(const char *arguments);
