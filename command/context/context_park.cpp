// Parking the context store around a program run, before the store exists:
// there is nothing to move.
#include "context_store.h"

void context_park() {}
void context_unpark() {}
