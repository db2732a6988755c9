// The screen's code page as Unicode. Internal.
#pragma once
#include <cstdint>

namespace console {

// The glyph of a code page byte (00h-1Fh and 7Fh included; 00h is a blank).
uint32_t glyph(uint8_t c);
// Appends cp as UTF-8 (at most three bytes: the glyphs lie in the BMP).
void put_utf8(char *&out, uint32_t cp);
// The code page byte of a typed character, -1 when the page has none.
int byte_of_code_point(uint32_t cp);

} // namespace console
