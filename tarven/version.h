// Version texts of packages: their syntax and their order.
#pragma once
#include <cstdint>

// Reads a version text into fields[0..6] (numbers) and fields[7] (the final
// letter in lower case, 0 for none). Returns 0, or -1 when the text is not a
// valid version (fields are then unspecified).
int version_parse(const char *text, int32_t fields[8]);

// 1 when candidate is newer than installed, 0 when equal or older, -1 when
// either text is missing or not a valid version.
int version_compare(const char *installed, const char *candidate);
