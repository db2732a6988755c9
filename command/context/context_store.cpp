// The context store's interface before the store exists: no history and no
// last directory.
#include "context_store.h"

int history_get(int, std::string &) { return 0; }
void history_add(int, const char *) {}
bool last_dir_get(std::string &) { return false; }
void last_dir_save() {}
