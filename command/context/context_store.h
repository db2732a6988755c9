// The context store: aliases, command history, directory stack and the last
// directory, kept in one DOS block shaped like an environment.
#pragma once
#include <string>

// The history entry at a relative number (0 the next new one, -1 the
// newest): 1 with its text, 0 when there is none or no store.
int history_get(int relative, std::string &out);
// Stores text at a relative number (0 appends); nothing without a store.
void history_add(int relative, const char *text);

// The last directory CD and CDD left: true with its text.
bool last_dir_get(std::string &out);
// Remembers the current directory of the current drive as the last one.
void last_dir_save();

// Around a program run: the store's block moves to the near heap and back.
void context_park();
void context_unpark();
