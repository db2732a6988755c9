// Case-insensitive substring search.
#pragma once

// The first place in text where needle occurs, letters compared without
// regard to case (ASCII); an empty needle matches at the start. nullptr when
// absent.
const char *stristr(const char *text, const char *needle);
