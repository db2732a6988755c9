// The catalogue's search order, apart from the file system so it can be checked.
#pragma once
#include <string>
#include <vector>

// The files catalogue_open tries, in order, for each ';' element E of nlspath
// (an empty element is an empty prefix): E\lang\name, E\name.lang, and when
// lang's third character is '-', E\name.ll with its first two characters.
std::vector<std::string> catalogue_candidates(const char *name, const char *lang, const char *nlspath);
