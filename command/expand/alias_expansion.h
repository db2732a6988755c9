// Alias expansion of a command line's first words.
#pragma once
#include <cstddef>
#include <string>

// Replaces the line's leading alias names by their texts while the result
// stays below capacity characters.
void expand_aliases(std::string &line, size_t capacity);
