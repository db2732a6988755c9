// The code pages a message file can be compiled for, and the conversion of
// its UTF-8 text into the bytes of that code page.
#pragma once
#include <string>

// Code page numbers as the "@codepage" line gives them; ISO 8859-1 is 819
// and the Mazovia encoding, which has no DOS number of its own, gets 620.
// "ascii" (367) is for a build in plain letters: it has no upper half, so
// every character outside ASCII is refused.
constexpr int codepage_mazovia = 620;
constexpr int codepage_ascii = 367;

// The Unicode code points of bytes 80h-FFh, or nullptr for an unknown page.
const char32_t *codepage_table(int codepage);

// "437", "850", "852", "860", "866", "1125", "8859-1", "mazovia" or "ascii" to
// the number above; 0 when unknown.
int codepage_from_name(const std::string &name);

// Converts UTF-8 text into bytes of the code page; ASCII passes unchanged.
// Returns 0, or -1 with bad set to the first character the page lacks (or
// to a description of the malformed UTF-8).
int codepage_encode(int codepage, const std::string &utf8, std::string &out, std::string &bad);

// The reverse, for listings and tests.
std::string codepage_decode(int codepage, const std::string &bytes);
