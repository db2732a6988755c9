// The commands of the environment: SET, PATH and PROMPT.
#pragma once

int builtin_set(const char *arguments);
int builtin_path(const char *arguments);
int builtin_prompt(const char *arguments);
