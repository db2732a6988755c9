// Keyboard, mouse, timer, speaker and clipboard over the machine's BIOS,
// mouse driver and clipboard service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "console_state.h"
#include "input.h"
#include "keyboard.h"
#include "machine_state.h"
#include "setup_block.h"
#include "talmora/dos.h"
#include "talmora/vector_table.h"
#include "scratch_dir.h"

namespace {

std::string temp_path(const char *name)
{
    return scratch_base() + "/kr-input-" + std::to_string(getpid()) + "-" + name;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct input : testing::Test {
    setup_block block;
    void SetUp() override
    {
        machine::reset_local(machine::layout_settings{});
        setup_defaults(block);
        setup = &block;
        console::keyboard_flush();
        clipboard_free();
        idle_hook = null_handler;
    }
    void push(uint16_t key)
    {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = key;
        machine::call_interrupt(0x16, r);
    }
    void press(uint8_t button, uint16_t col, uint16_t row, bool down = true)
    {
        keys::event e;
        e.kind = keys::event::mouse;
        e.press = down;
        e.button = button;
        e.column = col;
        e.row = row;
        console::keyboard_feed_events({e});
    }
};

TEST_F(input, the_enhanced_functions_are_found_and_keys_converted)
{
    init_key_service();
    EXPECT_EQ(key_service, 0x1011);
    EXPECT_EQ(key_check(), 0);
    // A grey arrow and the keypad's give one code; F11 comes through the enhanced functions;
    // a typed alpha (E0h with scan code 0) is not taken for a grey key's E0h.
    for (uint16_t k : {0x48E0, 0x4800, 0x8500, 0x00E0, 0x1E61}) push(k);
    EXPECT_EQ(key_check(), 0x4800);
    EXPECT_EQ(key_check(), 0x4800);
    EXPECT_EQ(key_check(), 0x8500);
    EXPECT_EQ(key_check(), 0x00E0);
    EXPECT_EQ(key_check_escape(), 0); // another key: dropped
    EXPECT_EQ(key_check(), 0);
    push(0x011B);
    EXPECT_NE(key_check_escape(), 0);
}

TEST_F(input, the_idle_option_stays_on_when_the_host_releases_time_slices)
{
    block.system_options |= option_dos_idle;
    init_key_service();
    EXPECT_TRUE(block.system_options & option_dos_idle);
}

TEST_F(input, the_reader_returns_keys_a_held_button_or_esc_from_the_idle_hook)
{
    init_key_service();
    init_pointer_device();
    push(0x3B00);
    EXPECT_EQ(read_input_event(), 0x3B00);
    press(0, 3, 4);
    EXPECT_EQ(read_input_event(), key_mouse);
    EXPECT_EQ(get_mouse_column(), 3u);
    EXPECT_EQ(get_mouse_row(), 4u);
    press(0, 3, 4, false);
    idle_hook = [] { return 1; };
    EXPECT_EQ(read_input_event(), key_esc);
}

TEST_F(input, without_a_mouse_driver_every_query_is_0)
{
    mem::poke32(ivt::entry(0x33), ivt::pack(mem::make_far(machine::bios_seg, machine::iret_stub_off)));
    init_pointer_device();
    EXPECT_FALSE(mouse_present());
    press(0, 3, 4);
    EXPECT_EQ(get_mouse_buttons(), 0u);
    EXPECT_EQ(get_mouse_column(), 0u);
    EXPECT_EQ(get_mouse_row(), 0u);
    show_mouse();
    EXPECT_EQ(hold_mouse_in_rect(0, 4, 80), 0);
    mem::poke32(ivt::entry(0x33), 0);
    init_pointer_device();
    EXPECT_FALSE(mouse_present());
}

TEST_F(input, pushes_and_pops_show_the_pointer_once)
{
    init_pointer_device();
    ASSERT_TRUE(mouse_present());
    const int8_t &hidden = console::rec().mouse.hide_count;
    show_mouse();
    EXPECT_EQ(hidden, 0);
    hide_mouse_push();
    hide_mouse_push();
    EXPECT_EQ(hidden, -1); // hidden once, not twice
    show_mouse_pop();
    EXPECT_EQ(hidden, -1);
    show_mouse_pop();
    EXPECT_EQ(hidden, 0);
    enable_mouse(0);
    EXPECT_FALSE(mouse_present());
    EXPECT_EQ(hidden, -1);
    enable_mouse(1); // the pointer follows what it was when use went off: hidden
    EXPECT_TRUE(mouse_present());
    EXPECT_EQ(hidden, -1);
    show_mouse();
    EXPECT_EQ(hidden, 0);
}

TEST_F(input, a_held_button_in_a_rectangle)
{
    init_pointer_device();
    press(0, 5, 2);
    press(0, 5, 2, false); // released inside
    EXPECT_EQ(hold_mouse_in_rect(4, 2, 3), 1);
    press(0, 9, 2); // held outside
    EXPECT_EQ(hold_mouse_in_rect(4, 2, 3), 0);
}

TEST_F(input, the_timer_counts_in_steps_of_one_and_beeps_reach_the_speaker_only_when_on)
{
    init_delay_calibration();
    EXPECT_EQ(counts_per_ms, 1193u);
    console::record &c = console::rec();
    c.back_end = console::back_headless; // the speaker's log, the virtual clock
    std::string log = temp_path("speaker");
    std::strcpy(c.dump, log.c_str());
    int64_t before = c.virtual_ms;
    delay_ms(40);
    EXPECT_EQ(c.virtual_ms - before, 40); // on the machine's clock, not a spin
    beep(20, 3);                          // beeping is off by default
    block.system_options |= option_beep;
    beep(10, 9);
    block.system_options &= uint16_t(~option_beep);
    beep(50, 6);
    block.system_options |= option_beep;
    beep(5, 7);
    EXPECT_EQ(slurp(log), "--- beep tone 10 for 9 ms\n--- beep tone 5 for 7 ms\n");
    std::remove(log.c_str());
}

TEST_F(input, the_local_clipboard_without_the_system_one)
{
    init_clipboard_link(); // the option is on, but there is no system clipboard
    EXPECT_EQ(clipboard_paste(), nullptr);
    EXPECT_EQ(clipboard_copy("older", 5), 5u);
    EXPECT_STREQ(clipboard_paste(), "older");
    block.system_options &= uint16_t(~option_system_clipboard);
    EXPECT_EQ(clipboard_copy("newer", 5), 0u);
    EXPECT_STREQ(clipboard_paste(), "older"); // a copy that stored nothing keeps the older one
    clipboard_free();
    EXPECT_EQ(clipboard_paste(), nullptr);
}

TEST_F(input, the_system_clipboard)
{
    std::string file = temp_path("clipboard");
    std::strcpy(console::rec().clipboard, file.c_str());
    init_clipboard_link();
    EXPECT_EQ(clipboard_copy("line\r\n\x82t\x82", 9), 9u);
    EXPECT_EQ(slurp(file), "line\r\n\xc3\xa9t\xc3\xa9");
    std::ofstream(file, std::ios::binary) << "from outside";
    EXPECT_STREQ(clipboard_paste(), "from outside");
    // Text of 64,000 bytes or more is not taken: the local copy stays.
    std::ofstream(file, std::ios::binary) << std::string(64000, 'x');
    EXPECT_STREQ(clipboard_paste(), "from outside");
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    EXPECT_STREQ(clipboard_paste(), "from outside");
    std::remove(file.c_str());
}

} // namespace
