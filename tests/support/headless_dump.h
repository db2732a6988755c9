// The headless console's dumps and speaker log, read back: each dump is the
// screen's text rows and attribute rows as the machine wrote them.
#pragma once
#include <string>
#include <vector>

struct screen_dump {
    std::string header;                  // "--- screen 80x25 cursor ..."
    std::vector<std::string> text;       // rows as UTF-8, trailing blanks cut
    std::vector<std::string> attributes; // rows of two hex digits a cell
    std::string row(size_t y) const { return y < text.size() ? text[y] : std::string(); }
    std::string all() const;                      // the text rows joined with line feeds
    unsigned attribute(size_t x, size_t y) const; // 0 past what was dumped
};

struct headless_log {
    std::vector<screen_dump> dumps;
    std::vector<std::string> beeps; // "tone T for MS ms"
};

// Parses a TALMORA_SCREEN_DUMP file, or its text.
headless_log read_headless_log(const std::string &path);
headless_log parse_headless_log(const std::string &text);
