// Keys a dialog test types, handed to the keyboard one at a time from the
// idle hook (set `idle_hook = feed_key`), with a picture of the screen taken
// before each; when none are left the hook asks for Esc, so a dialog that
// never ends fails instead of hanging. For one test file each.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "keyboard.h"
#include "keys.h"
#include "screen.h"

namespace {

std::deque<uint16_t> pending;
std::vector<std::vector<bios::cell>> pictures;

int feed_key()
{
    const cell_buffer s = screen_buffer();
    pictures.emplace_back(s.cells, s.cells + s.width * s.rows);
    if (pending.empty()) return 1;
    keys::event e;
    e.code = pending.front();
    pending.pop_front();
    console::keyboard_feed_events({e});
    return 0;
}

} // namespace
