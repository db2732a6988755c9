// The BIOS key codes the library acts on by name: scan code in the high
// byte, character in the low one (00h for an extended key); FFFFh stands
// for a mouse button held, as the dialog key reader gives it.
#pragma once
#include <cstdint>

constexpr uint16_t key_esc = 0x011B, key_mouse = 0xFFFF;
constexpr uint16_t key_enter = 0x1C0D, key_pad_enter = 0xE00D, key_tab = 0x0F09, key_space = 0x3920,
                   key_backspace = 0x0E08;
constexpr uint16_t key_up = 0x4800, key_down = 0x5000, key_left = 0x4B00, key_right = 0x4D00, key_home = 0x4700,
                   key_end = 0x4F00, key_pgup = 0x4900, key_pgdn = 0x5100, key_ins = 0x5200, key_del = 0x5300;
constexpr uint16_t key_ctrl_pgup = 0x8400, key_ctrl_pgdn = 0x7600, key_ctrl_ins = 0x9200, key_ctrl_del = 0x9300,
                   key_ctrl_c = 0x2E03, key_ctrl_v = 0x2F16, key_ctrl_x = 0x2D18;
constexpr uint16_t key_alt_x = 0x2D00, key_alt_up = 0x9800, key_alt_down = 0xA000, key_alt_left = 0x9B00,
                   key_alt_right = 0x9D00;
constexpr uint16_t key_f1 = 0x3B00;
