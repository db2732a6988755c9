// A test-only imploder (zip method 6), so that the explode decoder has
// members to read: a 4 KB or 8 KB window, with or without the literal tree.
// Its trees are length-limited prefix codes sent as run bytes; its output is
// what unzip -t accepts. Also a one-member zip around such data, for unzip.
#pragma once
#include <cstdint>
#include <string>

struct implode_options {
    bool window_8k = false;
    bool literal_tree = false;
    // Matches may reach before the first byte, where the decoders see zeros.
    bool zeros_before_start = false;
};
constexpr uint16_t implode_flag_8k = 0x0002, implode_flag_literal_tree = 0x0004;

uint16_t implode_flags(const implode_options &o);
std::string implode(const std::string &data, const implode_options &o);
// A zip archive of one member NAME holding `member` (method 6 or 8, or 0 stored).
std::string zip_of_one(const std::string &name, const std::string &member, const std::string &data, unsigned method,
                       uint16_t flags);
