// A cell buffer as text and attribute rows (the headless dump's form), and
// golden fixtures to compare it with.
#pragma once
#include <string>

#include "screen.h"

std::string dump_cells(const cell_buffer &b);
// Compares text with the fixture golden/<name>; with KR_UPDATE_GOLDEN set,
// writes the fixture instead.
::testing::AssertionResult matches_golden(const std::string &name, const std::string &text);
