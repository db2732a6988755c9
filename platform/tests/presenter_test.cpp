// The presenter's diff against a small terminal model: whatever cells
// change, the terminal ends up showing video memory, and only what changed
// is sent.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "glyphs.h"
#include "render.h"

namespace {

// The colours an SGR state draws in.
struct sgr_state {
    // Colours are kept as text, so a true-colour "170,0,0" and a palette "ansi 1" never compare
    // equal, even where a screen would look alike.
    std::string fg, bg; // "" the terminal's default, "r,g,b" or "ansi N"
    bool blink = false;
    bool operator==(const sgr_state &o) const { return fg == o.fg && bg == o.bg && blink == o.blink; }
};

std::ostream &operator<<(std::ostream &os, const sgr_state &s)
{
    return os << "fg " << s.fg << " bg " << s.bg << (s.blink ? " blink" : "");
}

// Applies the parameters of one SGR sequence ("\x1b[...m").
void apply_sgr(sgr_state &s, const std::string &seq)
{
    std::vector<int> p;
    std::string n;
    // Index 2 skips ESC and the bracket, and the bound leaves out the final m, so "\x1b[0;93;44m"
    // yields 0, 93 and 44.
    for (size_t i = 2; i + 1 < seq.size(); i++) {
        if (seq[i] == ';') {
            p.push_back(n.empty() ? 0 : std::stoi(n));
            n.clear();
        } else {
            n += seq[i];
        }
    }
    // The last parameter has no semicolon after it, so it is added here; a bare "\x1b[m" yields a
    // single 0, which resets.
    p.push_back(n.empty() ? 0 : std::stoi(n));
    for (size_t k = 0; k < p.size(); k++) {
        int v = p[k];
        if (v == 0) {
            s = sgr_state{};
        } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
            (v == 38 ? s.fg : s.bg) =
                std::to_string(p[k + 2]) + "," + std::to_string(p[k + 3]) + "," + std::to_string(p[k + 4]);
            // Steps over the 2 and the three components. Read on their own they would be
            // misapplied: the last 0 of 38;2;170;85;0 would reset the whole state.
            k += 4;
        } else if (v >= 30 && v <= 37) {
            s.fg = "ansi " + std::to_string(v - 30);
        } else if (v >= 90 && v <= 97) {
            // Bright colours continue the numbering at 8, so 93 becomes "ansi 11".
            s.fg = "ansi " + std::to_string(v - 90 + 8);
        } else if (v >= 40 && v <= 47) {
            s.bg = "ansi " + std::to_string(v - 40);
        } else if (v >= 100 && v <= 107) {
            s.bg = "ansi " + std::to_string(v - 100 + 8);
        } else if (v == 5) {
            s.blink = true;
        } else if (v == 25) {
            s.blink = false;
        } else {
            ADD_FAILURE() << "unexpected SGR parameter " << v;
        }
    }
}

// A terminal that knows cursor moves, SGR and UTF-8 text, with the deferred
// wrap of real terminals. Each cell keeps its glyph and the colours it was drawn in.
struct vt_model {
    unsigned cols, rows;
    std::vector<uint32_t> glyphs;
    std::vector<sgr_state> sgr;
    unsigned row = 0, col = 0;
    // Set once a character fills the last column. The cursor stays on that column until the next
    // character is printed.
    bool wrap_pending = false;
    sgr_state current;
    unsigned cells_written = 0;

    // Cells start with default colours, which differ from the explicit ones expect_shows works
    // out, so a cell that was not sent shows up even if it holds a space.
    vt_model(unsigned c, unsigned r) : cols(c), rows(r), glyphs(size_t(c) * r, ' '), sgr(size_t(c) * r) {}

    // Cursor, colours and pending wrap carry over between calls, as they do between writes to a
    // terminal. A sequence must be complete within one call, since one cut off at the end fails
    // the asserts.
    void feed(const std::string &bytes)
    {
        for (size_t i = 0; i < bytes.size();) {
            uint8_t b = uint8_t(bytes[i]);
            if (b == 0x1B) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                // Digits and semicolons lie below 0x40, so the first byte from 0x40 to 0x7E ends
                // the sequence and tells its kind.
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) end++;
                ASSERT_LT(end, bytes.size());
                std::string seq = bytes.substr(i, end + 1 - i);
                if (bytes[end] == 'H') {
                    unsigned r = 1, c = 1;
                    // Both coordinates must be given. They count from one, so "6;80" becomes row
                    // 5, column 79.
                    ASSERT_EQ(std::sscanf(seq.c_str() + 2, "%u;%u", &r, &c), 2) << seq;
                    row = r - 1;
                    col = c - 1;
                    // A cursor move cancels the deferred wrap; otherwise the next character would
                    // land at the start of the following row.
                    wrap_pending = false;
                } else if (bytes[end] == 'm') {
                    apply_sgr(current, seq);
                } else {
                    ADD_FAILURE() << "unexpected sequence " << seq.substr(1);
                }
                i = end + 1;
                continue;
            }
            ASSERT_GE(b, 0x20) << "a control byte reached the terminal";
            uint32_t cp = b;
            // The lead byte gives the count of continuation bytes, each adding six bits: E2 86 90
            // becomes 2, then 0x86, then 0x2190.
            int extra = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            if (extra) cp = b & (extra == 2 ? 0x0F : 0x1F);
            for (int k = 1; k <= extra; k++) cp = cp << 6 | (uint8_t(bytes[i + k]) & 0x3F);
            i += size_t(extra) + 1;
            // The wrap happens only when another character comes. On the last row the cursor
            // returns to column 0 of the same row, as the model does not scroll.
            if (wrap_pending) {
                col = 0;
                row = row + 1 < rows ? row + 1 : row;
                wrap_pending = false;
            }
            glyphs[size_t(row) * cols + col] = cp;
            sgr[size_t(row) * cols + col] = current;
            cells_written++;
            if (col + 1 == cols)
                wrap_pending = true;
            else
                col++;
        }
    }
};

// Works out each cell's colours by applying its full attribute sequence to a fresh state.
// Comparing states instead of bytes leaves the presenter free to send only the part that changes.
void expect_shows(const vt_model &vt, const std::vector<bios::cell> &screen, const console::render_options &o)
{
    for (size_t i = 0; i < screen.size(); i++) {
        std::string full;
        console::attribute_sgr(screen[i].attr, o, full);
        sgr_state want;
        apply_sgr(want, full);
        ASSERT_EQ(vt.glyphs[i], console::glyph(screen[i].ch)) << "cell " << i;
        ASSERT_EQ(vt.sgr[i], want) << "cell " << i;
    }
}

TEST(presenter, random_changes_reproduce_video_memory)
{
    // On 91 cells, up to 19 changes a round often touch neighbours, row ends and the bottom right
    // corner, where cursor tracking is hardest.
    const unsigned cols = 13, rows = 7;
    std::mt19937 rng(12345);
    // Bit 0 picks 16 colours and bit 1 bright backgrounds, so the four modes cover each pairing.
    for (int mode = 0; mode < 4; mode++) {
        console::render_options o;
        o.colours16 = mode & 1;
        o.intensity = mode & 2;
        std::vector<bios::cell> screen(cols * rows, bios::cell{' ', 0x07});
        console::term_view view;
        view.reset(cols, rows);
        vt_model vt(cols, rows);
        for (int round = 0; round < 300; round++) {
            unsigned changes = rng() % 20;
            for (unsigned k = 0; k < changes; k++) {
                bios::cell &c = screen[rng() % screen.size()];
                // The byte can be a control code, so this also checks that such characters go out
                // as printable glyphs: feed refuses anything below 0x20 except ESC sequences.
                if (rng() % 3) c.ch = uint8_t(rng());
                if (rng() % 3 == 0) c.attr = uint8_t(rng());
            }
            // The output starts empty each round, while the view and the model live on for the
            // whole mode, so a wrong idea of the cursor or colours can surface rounds later.
            std::string out;
            console::render(screen.data(), cols, rows, view, o, out);
            vt.feed(out);
            // A fatal failure in a helper leaves only that helper; the wrapper makes it end the
            // test too.
            ASSERT_NO_FATAL_FAILURE(expect_shows(vt, screen, o)) << "round " << round;
        }
    }
}

TEST(presenter, only_changed_cells_are_sent)
{
    const unsigned cols = 80, rows = 25;
    std::vector<bios::cell> screen(cols * rows, bios::cell{'.', 0x1E});
    console::term_view view;
    view.reset(cols, rows);
    console::render_options o;
    vt_model vt(cols, rows);
    std::string out;
    // After a reset no cell counts as already shown, so the first call sends all 2000.
    EXPECT_EQ(console::render(screen.data(), cols, rows, view, o, out), cols * rows);
    vt.feed(out);
    out.clear();
    EXPECT_EQ(console::render(screen.data(), cols, rows, view, o, out), 0u);
    EXPECT_EQ(out, "");
    vt.cells_written = 0;
    screen[5 * cols + 79] = bios::cell{0x1B, 0x1E}; // the ESC glyph, in the last column
    EXPECT_EQ(console::render(screen.data(), cols, rows, view, o, out), 1u);
    vt.feed(out);
    EXPECT_EQ(vt.cells_written, 1u);
    // Cell 479 is row 5, column 79 from zero, sent as 6;80, and character 1B goes out as the arrow
    // U+2190 in three bytes.
    EXPECT_EQ(out, "\x1b[6;80H\xe2\x86\x90"); // no SGR: the attribute is the one in force
    expect_shows(vt, screen, o);
    // A new attribute sends what differs from the one in force: here both colours, then only the background.
    out.clear();
    screen[0] = bios::cell{'A', 0x4F};
    console::render(screen.data(), cols, rows, view, o, out);
    // In 4F the high digit gives the red background and the low digit the white foreground.
    EXPECT_EQ(out, "\x1b[1;1H\x1b[38;2;255;255;255;48;2;170;0;0mA");
    out.clear();
    screen[1] = bios::cell{'B', 0x2F};
    console::render(screen.data(), cols, rows, view, o, out);
    // Writing A left the cursor on cell 1, so no move is sent; 2F keeps foreground F, so only the
    // background follows.
    EXPECT_EQ(out, "\x1b[48;2;0;170;0mB");
}

// The top attribute bit means blink, or a bright background when intensity is set: 9E gives blue
// with blink, or light blue without. In 16 colours the numbers are reordered, as blue is 1 in the
// attribute but 4 in ANSI, hence 44 for 1E.
TEST(presenter, colours_blink_and_bright_backgrounds)
{
    struct {
        uint8_t attr;
        bool colours16, intensity;
        const char *sgr;
    } cases[] = {
        {0x07, false, false, "\x1b[0;38;2;170;170;170;48;2;0;0;0m"},
        {0x06, false, false, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"}, // brown through palette register 6
        {0x9E, false, false, "\x1b[0;38;2;255;255;85;48;2;0;0;170;5m"},
        {0x9E, false, true, "\x1b[0;38;2;255;255;85;48;2;85;85;255m"},
        {0x1E, true, false, "\x1b[0;93;44m"},
        {0x06, true, false, "\x1b[0;33;40m"},
        {0x08, true, false, "\x1b[0;90;40m"},
        {0xC7, true, true, "\x1b[0;37;101m"},
    };
    for (auto c : cases) {
        console::render_options o;
        o.colours16 = c.colours16;
        o.intensity = c.intensity;
        std::string out;
        console::attribute_sgr(c.attr, o, out);
        EXPECT_EQ(out, c.sgr) << std::hex << int(c.attr);
    }
}

} // namespace
