// The headless back end: keys and mouse events from a script, the screen
// read back as dumps of characters and attributes, a virtual clock. When
// a program waits for input and the script is used up, the run ends with
// an error and a dump instead of hanging.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console_state.h"
#include "glyphs.h"
#include "keyboard.h"
#include "keys.h"

namespace console {

namespace {

// Only input uses e. The value is milliseconds for wait and the new flag byte for shift; dump
// carries neither.
struct script_event {
    enum kind_t { input, wait, shift, dump } kind = input;
    keys::event e;
    unsigned value = 0;
};

std::vector<script_event> events;
bool loaded = false;
std::string loaded_path; // a test in one process may point the machine at another script
std::string load_error;

// Appends the events of one line to out. A blank or # line succeeds and adds nothing. On failure
// why is set, and events parsed earlier in the same line may already be in out, so load ends the
// run there.
bool parse_line(const std::string &line, std::vector<script_event> &out, std::string &why)
{
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') return true;
    if (word == "text") {
        // Cut from the raw line, because >> would swallow the blanks. One separating space goes
        // and the rest are typed: with two spaces before a, the keys are 3920h and 1E61h.
        std::string text = line.substr(line.find("text") + 4);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        keys::decoder d;
        std::vector<keys::event> keys_out;
        for (unsigned char c : text) {
            if (c == 0x1B) continue; // text holds characters, not sequences
            keys::feed(d, c, keys_out);
        }
        for (const keys::event &e : keys_out) out.push_back({script_event::input, e, 0});
        return true;
    }
    if (word == "key") {
        while (in >> word) {
            uint8_t shift = 0;
            // Zero means failure here, so the raw code 0000 is refused like an unknown name.
            uint16_t k = keys::key_of_name(word, &shift);
            if (!k) {
                why = "unknown key " + word;
                return false;
            }
            keys::event e;
            e.code = k;
            e.shift = shift;
            out.push_back({script_event::input, e, 0});
        }
        return true;
    }
    if (word == "bytes") {
        // One decoder serves the whole line, so a sequence may be spread over words: 1B 5B 41
        // becomes the single key Up, 48E0h.
        keys::decoder d;
        std::vector<keys::event> keys_out;
        while (in >> word) {
            char *end;
            unsigned long v = std::strtoul(word.c_str(), &end, 16);
            if (*end || v > 0xFF) {
                why = "bad byte " + word;
                return false;
            }
            keys::feed(d, uint8_t(v), keys_out);
        }
        // The end of the line counts as a pause: a lone 1B becomes Esc, and no sequence runs on
        // into the next line.
        if (keys::wait_ms(d) >= 0) keys::timeout(d, keys_out);
        for (const keys::event &e : keys_out) out.push_back({script_event::input, e, 0});
        return true;
    }
    if (word == "mouse") {
        std::string what, button = "left";
        unsigned col = 0, row = 0;
        if (!(in >> what >> col >> row) || (what != "press" && what != "release" && what != "move")) {
            why = "expected mouse press|release|move COLUMN ROW [left|right|middle]";
            return false;
        }
        in >> button;
        // Column and row count from 0 and are stored as written, unlike terminal reports, which
        // count from 1 and are lowered in the key decoder.
        keys::event e;
        e.kind = keys::event::mouse;
        e.column = uint16_t(col);
        e.row = uint16_t(row);
        e.button = button == "middle" ? 1 : button == "right" ? 2 : 0;
        e.press = what == "press";
        e.motion = what == "move";
        out.push_back({script_event::input, e, 0});
        return true;
    }
    if (word == "wait" || word == "shift") {
        std::string v;
        char *end;
        // A missing number becomes a word strtoul cannot read, so it takes the same error path as
        // a malformed one.
        if (!(in >> v)) v = "x";
        unsigned long n = std::strtoul(v.c_str(), &end, word == "wait" ? 10 : 16);
        // A wait is decimal and at most one day in milliseconds; shift takes one hexadecimal byte.
        if (*end || n > (word == "wait" ? 86400000ul : 0xFFul)) {
            why = "bad number " + v;
            return false;
        }
        out.push_back({word == "wait" ? script_event::wait : script_event::shift, {}, unsigned(n)});
        return true;
    }
    if (word == "dump") {
        out.push_back({script_event::dump, {}, 0});
        return true;
    }
    why = "unknown word " + word;
    return false;
}

// Called before each use of events and parses only when the path has changed. The whole script is
// checked before its first event is applied.
void load()
{
    if (loaded && loaded_path == rec().script) return;
    loaded = true;
    loaded_path = rec().script;
    events.clear();
    const char *path = rec().script;
    if (!*path) return;
    std::ifstream in(path);
    std::string line;
    unsigned number = 0;
    while (std::getline(in, line)) {
        number++;
        // For a script with CR LF line ends: a CR left on a text line would be typed as Enter.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        if (!parse_line(line, events, why)) {
            std::fprintf(stderr, "TALMORA_KEYS: %s, line %u: %s\n", path, number, why.c_str());
            std::exit(script_error_status);
        }
    }
}

// Opened to append for each dump or log line, so the output of a run gathers in order. The caller
// closes the file unless it is stderr.
FILE *dump_file()
{
    const char *path = rec().dump;
    if (!*path) return stderr;
    FILE *f = std::fopen(path, "a");
    return f ? f : stderr;
}

} // namespace

int headless_pump()
{
    load();
    record &r = rec();
    if (r.script_next >= events.size()) return -1;
    const script_event &ev = events[r.script_next++];
    // An applied event is progress, so the count of fruitless polls that ends a stuck run starts
    // again.
    r.empty_polls = 0;
    switch (ev.kind) {
    case script_event::input: keyboard_feed_events({ev.e}); break;
    case script_event::wait: r.virtual_ms += ev.value; break;
    case script_event::shift: bios::data().shift_flags = uint8_t(ev.value); break;
    case script_event::dump: headless_dump("dump"); break;
    }
    // Also returned for wait, shift and dump, which queue no key; a caller that needs one must
    // look at the queue.
    return 1;
}

bool headless_used_up()
{
    load();
    return rec().script_next >= events.size();
}

void headless_dump(const char *why)
{
    FILE *f = dump_file();
    const bios::data_area &d = bios::data();
    const unsigned cols = screen_columns(), rows = screen_rows();
    const bios::cell *s = screen();
    // The high byte is the row and the low byte the column: 0C05h is printed as 12,5.
    uint16_t pos = d.cursor[d.active_page & 7];
    std::fprintf(f, "--- screen %ux%u cursor %u,%u shape %04X (%s)\n", cols, rows, pos >> 8, pos & 0xFF, d.cursor_shape,
                 why);
    for (unsigned r = 0; r < rows; r++) {
        std::string line;
        for (unsigned c = 0; c < cols; c++) {
            char utf8[4], *p = utf8;
            put_utf8(p, glyph(s[size_t(r) * cols + c].ch));
            line.append(utf8, size_t(p - utf8));
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // Trailing blanks are cut but an empty row still prints a line, so line positions match
        // screen rows.
        std::fprintf(f, "%s\n", line.c_str());
    }
    std::fprintf(f, "--- attributes\n");
    for (unsigned r = 0; r < rows; r++) {
        for (unsigned c = 0; c < cols; c++) std::fprintf(f, "%02X", s[size_t(r) * cols + c].attr);
        std::fputc('\n', f);
    }
    if (f != stderr) std::fclose(f);
}

void headless_log(const char *line)
{
    FILE *f = dump_file();
    std::fprintf(f, "--- %s\n", line);
    if (f != stderr) std::fclose(f);
}

void headless_exhausted()
{
    std::fprintf(stderr, "console: the key script is used up while the program waits for input\n");
    headless_dump("script used up");
    // _exit does not flush stdio buffers, so this must come first or buffered output would be
    // lost.
    std::fflush(nullptr);
    _exit(script_error_status);
}

} // namespace console
