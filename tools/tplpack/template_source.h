// A dialog template's text source: head, legend, the character plane drawn
// in code-page-437 glyphs, the attribute plane as legend letters, and the
// item table. See kr/lib/templates/README.md for the format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct template_item {
    uint16_t flags = 0; // type in bits 0-3
    uint8_t size = 0;   // data size in 16-byte units
    uint8_t hotkey = 0;
    uint8_t x = 0, y = 0, cols = 0, rows = 0;
    std::string name; // for the generated item index, may be empty
};

struct template_source {
    std::string name;
    unsigned cols = 0, rows = 0, x = 0, y = 0;
    uint16_t flags = 0;
    uint8_t current = 0;
    bool line_window = false;   // "memory line": a one-row window the application widens
    std::vector<uint8_t> chars; // cols x rows code-page bytes, row after row
    std::vector<uint8_t> attrs; // cols x rows attribute values (colour-index pairs with flag 40h)
    std::vector<template_item> items;
};

constexpr uint16_t template_colour_indexes = 0x0040, template_shadow = 0x0008;

// Parses a source; false with messages ("file:line: what") in errors.
bool parse_template(const std::string &text, const std::string &file, template_source &out,
                    std::vector<std::string> &errors);

// The code-page-437 byte of a glyph (the control bytes' glyphs included);
// -1 when the code page has none.
int glyph_byte(char32_t cp);
char32_t byte_glyph(uint8_t b);
