// The ON and OFF words of ECHO, BREAK, VERIFY and LFNFOR.
#pragma once

enum on_off_result : int { on_off_empty = 0, on_off_none = 1, on_off_on = 2, on_off_off = 3, on_off_other = 4 };

// 1 for nullptr, 0 for only blanks, 2 ON, 3 OFF (the word ending the text,
// case-insensitive), 4 anything else.
on_off_result parse_on_off(const char *text);
