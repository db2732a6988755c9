// Alias expansion before aliases exist: the line stays as it is.
#include "alias_expansion.h"

void expand_aliases(std::string &, size_t) {}
