// The glyph and colour probe on a real terminal (tmux) and headless: the
// pane shows what the headless dump holds, in the palette's colours, and
// the terminal is as before when the probe ends, also when it crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"
#include "scratch_dir.h"

namespace {

std::string probe()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self(buf, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1) + "probe_console";
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

struct scratch {
    std::string dir;
    scratch() { dir = make_scratch_dir("console-e2e"); }
    ~scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The text rows of the last dump in a headless run of the probe.
std::vector<std::string> headless_screen(const scratch &s, unsigned rows)
{
    std::ofstream(s.dir + "/keys") << "key Esc\n";
    std::string cmd = "env -i TALMORA_DRIVES=C=" + s.dir + " TALMORA_CONSOLE=headless TALMORA_KEYS=" + s.dir
        + "/keys TALMORA_SCREEN_DUMP=" + s.dir + "/dump TALMORA_SCREEN=80x" + std::to_string(rows) + " " + probe()
        + " glyphs";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(s.dir + "/dump");
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> all = lines_of(ss.str()), screen;
    size_t at = 0;
    for (size_t i = 0; i < all.size(); i++)
        if (all[i].rfind("--- screen", 0) == 0) at = i + 1;
    for (size_t i = at; i < all.size() && all[i] != "--- attributes"; i++) screen.push_back(all[i]);
    return screen;
}

// Foreground and background colours of each cell of a capture-pane -e
// line, as the SGR state says ("" for the terminal's default).
struct coloured_cell {
    std::string fg, bg;
};
std::vector<coloured_cell> colours_of(const std::string &line)
{
    std::vector<coloured_cell> cells;
    coloured_cell now;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
            size_t end = line.find('m', i);
            std::vector<int> p;
            std::istringstream in(line.substr(i + 2, end - i - 2));
            std::string n;
            while (std::getline(in, n, ';')) p.push_back(n.empty() ? 0 : std::atoi(n.c_str()));
            if (p.empty()) p.push_back(0);
            for (size_t k = 0; k < p.size(); k++) {
                auto rgb = [&](std::string &into) {
                    if (k + 4 < p.size() + 0 && p[k + 1] == 2) {
                        into =
                            std::to_string(p[k + 2]) + "," + std::to_string(p[k + 3]) + "," + std::to_string(p[k + 4]);
                        k += 4;
                    }
                };
                if (p[k] == 0)
                    now = coloured_cell{};
                else if (p[k] == 38)
                    rgb(now.fg);
                else if (p[k] == 48)
                    rgb(now.bg);
                else if (p[k] == 39)
                    now.fg.clear();
                else if (p[k] == 49)
                    now.bg.clear();
                else if (p[k] >= 30 && p[k] <= 37)
                    now.fg = "ansi " + std::to_string(p[k] - 30);
                else if (p[k] >= 90 && p[k] <= 97)
                    now.fg = "ansi " + std::to_string(p[k] - 90 + 8);
                else if (p[k] >= 40 && p[k] <= 47)
                    now.bg = "ansi " + std::to_string(p[k] - 40);
                else if (p[k] >= 100 && p[k] <= 107)
                    now.bg = "ansi " + std::to_string(p[k] - 100 + 8);
            }
            i = end + 1;
            continue;
        }
        size_t len = 1;
        uint8_t b = uint8_t(line[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        cells.push_back(now);
        i += len;
    }
    return cells;
}

std::string rgb_of_colour(unsigned c)
{
    static const uint8_t pal[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    uint8_t v = pal[c];
    unsigned r = (v & 4 ? 0xAA : 0) + (v & 0x20 ? 0x55 : 0), g = (v & 2 ? 0xAA : 0) + (v & 0x10 ? 0x55 : 0),
             b = (v & 1 ? 0xAA : 0) + (v & 8 ? 0x55 : 0);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

class screen_probe : public testing::TestWithParam<unsigned> {};

TEST_P(screen_probe, the_pane_shows_the_headless_dump_in_the_palettes_colours)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    const unsigned rows = GetParam();
    scratch s;
    std::vector<std::string> dump = headless_screen(s, rows);
    ASSERT_EQ(dump.size(), rows);
    tmux_session t(probe() + " glyphs", 80, rows, {{"TALMORA_DRIVES", "C=" + s.dir}});
    ASSERT_TRUE(t.wait_for("GLYPHS READY")) << t.capture();
    std::vector<std::string> pane = lines_of(t.capture());
    pane.resize(rows);
    for (unsigned r = 0; r < rows; r++) EXPECT_EQ(pane[r], dump[r]) << "row " << r;
    std::vector<std::string> coloured = lines_of(t.capture_colours());
    ASSERT_GE(coloured.size(), 8u);
    for (unsigned bg = 0; bg < 8; bg++) {
        std::vector<coloured_cell> cells = colours_of(coloured[bg]);
        ASSERT_GE(cells.size(), 51u) << "row " << bg;
        for (unsigned fg = 0; fg < 16; fg++) {
            EXPECT_EQ(cells[20 + fg * 2].fg, rgb_of_colour(fg)) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(cells[20 + fg * 2].bg, rgb_of_colour(bg)) << "fg " << fg << " bg " << bg;
        }
    }
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.stty_after(), t.stty_before());
    // Back on the terminal's own screen.
    EXPECT_EQ(t.capture().find("GLYPHS READY"), std::string::npos) << t.capture();
}

INSTANTIATE_TEST_SUITE_P(sizes, screen_probe, testing::Values(25u, 50u));

// With the 16-colour setting, each DOS colour is the terminal colour of the
// same name (DOS numbers blue 1 and red 4, ANSI red 1 and blue 4; brown is
// the dark yellow).
TEST(screen_probe_colours16, the_pane_shows_the_sixteen_colours)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch s;
    tmux_session t(probe() + " glyphs", 80, 25, {{"TALMORA_DRIVES", "C=" + s.dir}, {"TALMORA_COLOURS", "16"}});
    ASSERT_TRUE(t.wait_for("GLYPHS READY")) << t.capture();
    std::vector<std::string> coloured = lines_of(t.capture_colours());
    ASSERT_GE(coloured.size(), 8u);
    auto ansi = [](unsigned dos) {
        unsigned n = (dos & 2) | (dos & 1 ? 4 : 0) | (dos & 4 ? 1 : 0);
        return "ansi " + std::to_string(n + (dos & 8));
    };
    for (unsigned bg = 0; bg < 8; bg++) {
        std::vector<coloured_cell> cells = colours_of(coloured[bg]);
        ASSERT_GE(cells.size(), 51u) << "row " << bg;
        for (unsigned fg = 0; fg < 16; fg++) {
            // tmux drops a colour equal to its default (black background, grey foreground).
            std::string want_fg = ansi(fg), want_bg = ansi(bg);
            std::string got_fg = cells[20 + fg * 2].fg.empty() ? "ansi 7" : cells[20 + fg * 2].fg;
            std::string got_bg = cells[20 + fg * 2].bg.empty() ? "ansi 0" : cells[20 + fg * 2].bg;
            EXPECT_EQ(got_fg, want_fg) << "fg " << fg << " bg " << bg;
            EXPECT_EQ(got_bg, want_bg) << "fg " << fg << " bg " << bg;
        }
    }
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(screen_probe_crash, a_crash_leaves_the_terminal_as_it_was)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch s;
    // (a sanitized build leaves the signal to the program rather than report it)
    tmux_session t(probe() + " glyphs", 80, 25, {{"TALMORA_DRIVES", "C=" + s.dir}, {"ASAN_OPTIONS", "handle_segv=0"}});
    ASSERT_TRUE(t.wait_for("GLYPHS READY")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    int pid = t.pid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGSEGV);
    EXPECT_EQ(t.exit_status(), 128 + SIGSEGV);
    EXPECT_EQ(t.stty_after(), t.stty_before());
    EXPECT_EQ(t.capture().find("GLYPHS READY"), std::string::npos) << t.capture();
}

} // namespace

namespace {

// A full-screen child killed outright cannot put the terminal back; its
// parent does when EXEC returns.
TEST(screen_probe_crash, a_killed_child_leaves_the_terminal_to_its_parent)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch s;
    std::filesystem::create_symlink(probe(), s.dir + "/GLYPHS.EXE");
    std::string parent = probe().substr(0, probe().find_last_of('/') + 1) + "probe_exec";
    tmux_session t(parent + " run 'C:\\GLYPHS.EXE' glyphs", 80, 25, {{"TALMORA_DRIVES", "C=" + s.dir}});
    ASSERT_TRUE(t.wait_for("GLYPHS READY")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    std::string pgrep = "pgrep -P " + std::to_string(t.pid()) + " | head -1"; // the child of the EXEC probe
    int child = 0;
    if (FILE *p = popen(pgrep.c_str(), "r")) {
        if (std::fscanf(p, "%d", &child) != 1) child = 0;
        pclose(p);
    }
    ASSERT_GT(child, 0);
    kill(child, SIGKILL);
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.stty_after(), t.stty_before());
    std::string screen = t.capture();
    EXPECT_EQ(screen.find("GLYPHS READY"), std::string::npos) << screen;
    EXPECT_NE(screen.find("EXEC 0"), std::string::npos) << screen;
}

} // namespace

namespace {

// The machine's cursor starts where the terminal's is (asked with DSR), so
// the BIOS cursor and the text written at it agree with the screen.
TEST(terminal_cursor, the_bios_cursor_starts_at_the_terminals)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch s;
    std::string script = "printf 'one\\ntwo\\nthree'; exec " + probe() + " where wait";
    tmux_session t("sh -c \"" + script + "\"", 80, 25, {{"TALMORA_DRIVES", "C=" + s.dir}});
    ASSERT_TRUE(t.wait_for("AT ")) << t.capture();
    EXPECT_NE(t.capture().find("one\ntwo\nthreeAT 2 5\n"), std::string::npos) << t.capture();
    t.send_keys("Enter");
    EXPECT_EQ(t.exit_status(), 0);
}

} // namespace

namespace {

// A full-screen program's mouse: the terminal's SGR reports reach int 33h
// as pixels, and Esc ends the probe with the terminal put back.
TEST(terminal_mouse, sgr_reports_reach_int_33h)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch s;
    tmux_session t(probe() + " draw mouse", 80, 25, {{"TALMORA_DRIVES", "C=" + s.dir}});
    ASSERT_TRUE(t.wait_for("GLYPHS READY")) << t.capture();
    ASSERT_TRUE(t.wait_for("MOUSE 0 ")) << t.capture(); // the first state, with reports switched on
    t.send_bytes("1b 5b 3c 30 3b 31 31 3b 36 4d");      // left button down at column 10, row 5
    ASSERT_TRUE(t.wait_for("MOUSE 1 10 5")) << t.capture();
    t.send_bytes("1b 5b 3c 30 3b 31 31 3b 36 6d");
    ASSERT_TRUE(t.wait_for("MOUSE 0 10 5")) << t.capture();
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.stty_after(), t.stty_before());
}

} // namespace
