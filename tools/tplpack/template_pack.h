// Packing a parsed template into the bytes the commander loads, and the
// reverse, for dumps and checks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "template_source.h"

// The block a dialog needs: head, items, save buffer (with shadow bytes)
// and data areas; 512 for a line window.
unsigned template_memory(const template_source &t);
// One plane run-length packed: F0h-FFh start a run (12-bit count, value);
// literal F0h-FFh go as runs of one.
std::vector<uint8_t> pack_plane(const std::vector<uint8_t> &plane);
// One plane of count values from src at pos (advanced); false when the
// bytes end first.
bool unpack_plane(const std::vector<uint8_t> &src, size_t &pos, unsigned count, std::vector<uint8_t> &plane);
std::vector<uint8_t> pack_template(const template_source &t);
// The packed bytes back into a source (no names); false when they do not hold one.
bool unpack_template(const std::vector<uint8_t> &bytes, template_source &out);

// The generated C++ of one template: its writable bytes and its record.
std::string template_cpp(const template_source &t, const std::vector<uint8_t> &bytes, const std::string &source_name);
// The generated header: the record and the items' indexes.
std::string template_header(const template_source &t);
// A readable dump: head, items, both planes (glyphs and hex).
std::string template_dump(const template_source &t);
