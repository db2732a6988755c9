// The key decoder: terminal bytes and escape sequences (xterm and tmux
// forms) as BIOS key codes, whole or split across reads.
#include <gtest/gtest.h>

#include <cstring>

#include "keyboard.h"
#include "keys.h"
#include "machine_state.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

TEST(keys, plain_bytes_get_their_scan_codes)
{
    struct byte_case {
        uint8_t c;
        uint16_t key;
    } cases[] = {
        {'\r', 0x1C0D}, {0x1B, 0x011B}, {0x7F, 0x0E08}, {0x08, 0x2308}, {'\t', 0x0F09}, {'a', 0x1E61},
        {'A', 0x1E41},  {'z', 0x2C7A},  {'1', 0x0231},  {'0', 0x0B30},  {0x03, 0x2E03}, {0x1A, 0x2C1A},
        {' ', 0x3920},  {'%', 0x0625},  {'?', 0x353F},  {'~', 0x297E},  {0x00, 0x0300}, {0x1C, 0x2B1C},
    };
    for (const byte_case &c : cases) EXPECT_EQ(keys::key_of_byte(c.c), c.key) << int(c.c);
}

struct seq_case {
    const char *seq;
    uint16_t key;
};

// Every key of the programs' key tables that a terminal can send, in the forms xterm and tmux send it.
const seq_case sequences[] = {
    // F1-F12, plain and with Shift, Ctrl, Alt
    {"\x1bOP", 0x3B00},
    {"\x1bOQ", 0x3C00},
    {"\x1bOR", 0x3D00},
    {"\x1bOS", 0x3E00},
    {"\x1b[11~", 0x3B00},
    {"\x1b[15~", 0x3F00},
    {"\x1b[17~", 0x4000},
    {"\x1b[21~", 0x4400},
    {"\x1b[23~", 0x8500},
    {"\x1b[24~", 0x8600},
    {"\x1b[1;2P", 0x5400},
    {"\x1b[1;5P", 0x5E00},
    {"\x1b[1;3P", 0x6800},
    {"\x1b[15;2~", 0x5800},
    {"\x1b[21;5~", 0x6700},
    {"\x1b[21;3~", 0x7100},
    {"\x1b[23;2~", 0x8700},
    {"\x1b[24;2~", 0x8800},
    {"\x1b[23;5~", 0x8900},
    {"\x1b[24;3~", 0x8C00},
    {"\x1b[1;2S", 0x5700},
    {"\x1b[1;6P", 0x5E00},
    // the grey block, plain, Ctrl, Alt, Shift (tmux sends the CSI forms, xterm also SS3)
    {"\x1b[A", 0x48E0},
    {"\x1bOA", 0x48E0},
    {"\x1b[B", 0x50E0},
    {"\x1b[C", 0x4DE0},
    {"\x1b[D", 0x4BE0},
    {"\x1b[H", 0x47E0},
    {"\x1bOH", 0x47E0},
    {"\x1b[1~", 0x47E0},
    {"\x1b[7~", 0x47E0},
    {"\x1b[F", 0x4FE0},
    {"\x1b[4~", 0x4FE0},
    {"\x1b[8~", 0x4FE0},
    {"\x1b[5~", 0x49E0},
    {"\x1b[6~", 0x51E0},
    {"\x1b[2~", 0x52E0},
    {"\x1b[3~", 0x53E0},
    {"\x1b[1;5D", 0x73E0},
    {"\x1b[1;5C", 0x74E0},
    {"\x1b[1;5A", 0x8DE0},
    {"\x1b[1;5H", 0x77E0},
    {"\x1b[1;5F", 0x75E0},
    {"\x1b[5;5~", 0x84E0},
    {"\x1b[6;5~", 0x76E0},
    {"\x1b[2;5~", 0x92E0},
    {"\x1b[3;5~", 0x93E0},
    {"\x1b[1;3A", 0x9800},
    {"\x1b[1;3B", 0xA000},
    {"\x1b[1;3D", 0x9B00},
    {"\x1b[3;3~", 0xA300},
    {"\x1b[1;2A", 0x48E0},
    {"\x1b[Z", 0x0F00},
    // the keypad in application mode
    {"\x1bOk", 0x4E2B},
    {"\x1bOm", 0x4A2D},
    {"\x1bOj", 0x372A},
    {"\x1bOM", 0xE00D},
    {"\x1bOo", 0xE02F},
    {"\x1bOp", 0x5230},
    {"\x1bOy", 0x4939},
    // Alt as an ESC prefix
    {"\x1bx", 0x2D00},
    {"\x1b"
     "1",
     0x7800},
    {"\x1b"
     "0",
     0x8100},
    {"\x1b-", 0x8200},
    {"\x1bX", 0x2D00},
    {"\x1b\x7f", 0x0E00},
    {"\x1b\r", 0x1C00},
    {"\x1b[", 0x1A00},
    {"\x1bO", 0x1800},
    // modifyOtherKeys and CSI u
    {"\x1b[27;5;109~", 0x320D},
    {"\x1b[27;5;13~", 0x1C0A},
    {"\x1b[27;3;97~", 0x1E00},
    {"\x1b[27;2;9~", 0x0F00},
    {"\x1b[109;5u", 0x320D},
    {"\x1b[13;5u", 0x1C0A},
    {"\x1b[97;3u", 0x1E00},
    {"\x1b[27u", 0x011B},
    {"\x1b[127;5u", 0x0E7F},
    {"\x1b[9;5u", 0x9400},
    // plain keys
    {"\x1b", 0x011B},
    {"\x7f", 0x0E08},
    {"\x08", 0x2308},
    {"\r", 0x1C0D},
    {"\x01", 0x1E01},
    {"\x1a", 0x2C1A},
    {"\xc3\xa9", 0x0082},
    {"\xe2\x96\x91", 0x00B0},
    // what gives no key: unknown sequences are swallowed whole, unmappable characters dropped
    {"\x1b[99~", 0},
    {"\x1b[?1;2c", 0},
    {"\xe2\x82\xac", 0},
    {"\x1b[<0;5;5M", 0},
};

TEST(keys, decoder_table_of_xterm_and_tmux_sequences)
{
    for (const seq_case &c : sequences)
        EXPECT_EQ(keys::key_of_sequence(reinterpret_cast<const uint8_t *>(c.seq), std::strlen(c.seq)), c.key)
            << testing::PrintToString(std::string(c.seq));
}

// Fed in two parts, with the wait for the rest between them: the same key,
// and nothing before the sequence is whole.
TEST(keys, sequences_split_across_reads)
{
    for (const seq_case &c : sequences) {
        size_t n = std::strlen(c.seq);
        for (size_t cut = 1; cut < n; cut++) {
            keys::decoder d;
            std::vector<keys::event> out;
            for (size_t i = 0; i < cut; i++) keys::feed(d, uint8_t(c.seq[i]), out);
            EXPECT_TRUE(out.empty() || c.key == 0) << testing::PrintToString(std::string(c.seq)) << " cut " << cut;
            if (cut > 1) {
                EXPECT_GT(keys::wait_ms(d), 30) << "the rest of a begun sequence is waited for";
            }
            for (size_t i = cut; i < n; i++) keys::feed(d, uint8_t(c.seq[i]), out);
            if (keys::wait_ms(d) >= 0) keys::timeout(d, out);
            uint16_t got = out.size() == 1 && out[0].kind == keys::event::key ? out[0].code : 0;
            EXPECT_EQ(got, c.key) << testing::PrintToString(std::string(c.seq)) << " cut " << cut;
        }
    }
}

TEST(keys, bare_esc_then_keys_and_two_escs)
{
    keys::decoder d;
    std::vector<keys::event> out;
    keys::feed(d, 0x1B, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(keys::wait_ms(d), 30); // a short wait: Alt+key comes at once
    keys::timeout(d, out);
    keys::feed(d, 'a', out);
    for (uint8_t c : {uint8_t(0x1B), uint8_t(0x1B), uint8_t(0x5B), uint8_t(0x41)}) keys::feed(d, c, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].code, 0x011B);
    EXPECT_EQ(out[1].code, 0x1E61);
    EXPECT_EQ(out[2].code, 0x011B);
    EXPECT_EQ(out[3].code, 0x48E0);
}

TEST(keys, sgr_mouse_reports)
{
    keys::decoder d;
    std::vector<keys::event> out;
    for (const char *s :
         {"\x1b[<0;11;6M", "\x1b[<32;12;6M", "\x1b[<0;12;6m", "\x1b[<2;1;1M", "\x1b[<64;1;1M", "\x1b[O"})
        for (const char *p = s; *p; p++) keys::feed(d, uint8_t(*p), out);
    ASSERT_EQ(out.size(), 5u); // the wheel is not reported
    EXPECT_TRUE(out[0].kind == keys::event::mouse && out[0].press && out[0].button == 0);
    EXPECT_EQ(out[0].column, 10);
    EXPECT_EQ(out[0].row, 5);
    EXPECT_TRUE(out[1].motion);
    EXPECT_FALSE(out[2].press);
    EXPECT_EQ(out[3].button, 2);
    EXPECT_EQ(out[4].kind, keys::event::focus_out);
}

TEST(keys, classic_functions_see_the_keys_they_know)
{
    struct {
        uint16_t enhanced, classic;
    } cases[] = {
        {0x48E0, 0x4800}, {0x73E0, 0x7300}, {0x8DE0, 0},      {0xE00D, 0x1C0D}, {0xE02F, 0x352F},
        {0x8500, 0},      {0x9800, 0},      {0x1E61, 0x1E61}, {0x4E2B, 0x4E2B}, {0x0100, 0},
    };
    for (auto c : cases) EXPECT_EQ(keys::classic_key(c.enhanced), c.classic) << std::hex << c.enhanced;
}

TEST(keys, key_names_of_scripts)
{
    struct {
        const char *name;
        uint16_t key;
    } cases[] = {{"Enter", 0x1C0D},     {"F1", 0x3B00},    {"Shift+F1", 0x5400}, {"Alt+F12", 0x8C00},
                 {"Ctrl+Left", 0x73E0}, {"Alt+x", 0x2D00}, {"Ctrl+C", 0x2E03},   {"BS", 0x0E08},
                 {"3B00", 0x3B00},      {"Esc", 0x011B},   {"Bogus", 0},         {"Hyper+a", 0}};
    for (auto c : cases) EXPECT_EQ(keys::key_of_name(c.name), c.key) << c.name;
}

} // namespace

namespace {

// Each key comes with the modifiers its sequence carried, as BIOS shift
// flags: what a program that reads the flags with the key (Shift with an
// arrow to select) needs to see.
TEST(keys, keys_carry_the_modifiers_they_were_sent_with)
{
    struct {
        const char *seq;
        uint16_t key;
        uint8_t shift;
    } cases[] = {
        {"\x1b[1;2C", 0x4DE0, bios::shift_left},
        {"\x1b[1;2D", 0x4BE0, bios::shift_left},
        {"\x1b[1;2H", 0x47E0, bios::shift_left},
        {"\x1b[4;2~", 0x4FE0, bios::shift_left},
        {"\x1b[1;6C", 0x74E0, bios::shift_left | bios::shift_ctrl},
        {"\x1b[1;3A", 0x9800, bios::shift_alt},
        {"\x1b[C", 0x4DE0, 0},
        {"\x1bOC", 0x4DE0, 0},
        {"\x1b[Z", 0x0F00, bios::shift_left},
        {"\x1b[2;2~", 0x52E0, bios::shift_left},
        {"\x1b[97;5u", 0x1E01, bios::shift_ctrl},
        {"\x1b[27;2;9~", 0x0F00, bios::shift_left},
        {"\x1bx", 0x2D00, bios::shift_alt},
        {"\x03", 0x2E03, bios::shift_ctrl},
        {"a", 0x1E61, 0},
        {"\r", 0x1C0D, 0},
        {"\t", 0x0F09, 0},
    };
    for (const auto &c : cases) {
        keys::decoder d;
        std::vector<keys::event> out;
        for (const char *p = c.seq; *p; p++) keys::feed(d, uint8_t(*p), out);
        if (keys::wait_ms(d) >= 0) keys::timeout(d, out);
        ASSERT_EQ(out.size(), 1u) << testing::PrintToString(std::string(c.seq));
        EXPECT_EQ(out[0].code, c.key) << testing::PrintToString(std::string(c.seq));
        EXPECT_EQ(out[0].shift, c.shift) << testing::PrintToString(std::string(c.seq));
    }
    uint8_t shift = 0xFF;
    EXPECT_EQ(keys::key_of_name("Shift+Right", &shift), 0x4DE0);
    EXPECT_EQ(shift, bios::shift_left);
    EXPECT_EQ(keys::key_of_name("Right", &shift), 0x4DE0);
    EXPECT_EQ(shift, 0);
}

// Read through int 16h, a key sets the shift flags it was sent with; a key
// stored with 05h leaves them as they are.
TEST(keys, the_bios_shift_flags_follow_the_key_read)
{
    machine::reset_local(machine::layout_settings{});
    console::keyboard_flush();
    auto feed = [](const char *seq) {
        keys::decoder d;
        std::vector<keys::event> out;
        for (const char *p = seq; *p; p++) keys::feed(d, uint8_t(*p), out);
        console::keyboard_feed_events(out);
    };
    auto int16 = [](uint16_t ax, uint16_t cx = 0) {
        dos::regs r;
        r.ax = ax;
        r.cx = cx;
        machine::call_interrupt(0x16, r);
        return r.ax;
    };
    bios::data().shift_flags = bios::shift_insert;
    feed("\x1b[1;2C");
    feed("\x1b[C");
    int16(0x0500, 0x1E61);
    EXPECT_EQ(int16(0x1000), 0x4DE0);
    EXPECT_EQ(int16(0x1200) & 0xFF, bios::shift_left | bios::shift_insert);
    EXPECT_EQ(int16(0x1000), 0x4DE0);
    EXPECT_EQ(int16(0x0200) & 0xFF, bios::shift_insert);
    bios::data().shift_flags |= bios::shift_ctrl;
    EXPECT_EQ(int16(0x1000), 0x1E61);
    EXPECT_EQ(int16(0x0200) & 0xFF, bios::shift_insert | bios::shift_ctrl);
}

} // namespace
