// Reader of message files.
#include "message_file.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "codepage.h"

namespace {

// Parses a message file line by line, with one reader carrying the line number and the open entry
// from line to line. A header line starting with a colon opens an entry, and the keys and quoted
// strings below it go to that entry until the next header. Literals are converted to the code page
// while they are read, so the @codepage line has to come first. Errors are collected and reading
// goes on, so one run can report several.
struct reader {
    const std::string &name;
    message_file &out;
    std::vector<std::string> &errors;
    int line = 0;
    // Null before the first entry and after a refused header; text lines are then reported instead
    // of landing in the wrong entry.
    message_entry *current = nullptr;
    bool current_is_key_set = false;

    void error(const std::string &text) { errors.push_back(name + ":" + std::to_string(line) + ": " + text); }
};

// Reads one quoted literal at s[i] == '"' into bytes of the code page.
bool read_literal(reader &r, const std::string &s, size_t &i, std::string &bytes)
{
    std::string utf8;
    // Converts the UTF-8 gathered so far and appends it to bytes.
    auto flush = [&]() {
        std::string enc, bad;
        if (codepage_encode(r.out.codepage, utf8, enc, bad) < 0) {
            r.error("character " + bad + " is not in code page " + std::to_string(r.out.codepage));
            return false;
        }
        bytes += enc;
        utf8.clear();
        return true;
    };
    for (i++; i < s.size(); i++) {
        char c = s[i];
        if (c == '"') {
            i++;
            return flush();
        }
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        // A backslash at the end of the line leaves the loop and is reported as an unterminated
        // string.
        if (++i >= s.size()) break;
        int byte = -1;
        switch (s[i]) {
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case 'a': utf8 += '\a'; break;
        case 'b': utf8 += '\b'; break;
        case 'e': utf8 += '\x1b'; break;
        case '\\': utf8 += '\\'; break;
        case '"': utf8 += '"'; break;
        case 'x': {
            // Takes exactly two digits, unlike C: \x1bc gives the byte 1Bh and then the letter c.
            if (i + 2 >= s.size() || !isxdigit((unsigned char)s[i + 1]) || !isxdigit((unsigned char)s[i + 2])) {
                r.error("\\x needs two hex digits");
                return false;
            }
            byte = int(strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        }
        default: r.error(std::string("unknown escape \\") + s[i]); return false;
        }
        if (byte >= 0) {
            // Stored texts end with a NUL, so one inside would cut the text short.
            if (byte == 0) {
                r.error("a text cannot hold a NUL byte");
                return false;
            }
            // a raw byte is already in the code page
            if (!flush()) return false;
            // The flush above keeps the order: ab\x9Bcd appends ab, then 9Bh, and cd at the
            // closing quote.
            bytes += char(byte);
        }
    }
    r.error("unterminated string");
    return false;
}

void skip_blanks(const std::string &s, size_t &i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
}

// The word also ends at a quote or #, and is empty when i already stands on a delimiter or at the
// end.
std::string word_at(const std::string &s, size_t &i)
{
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '"' && s[i] != '#') i++;
    return s.substr(start, i - start);
}

// Numbers of up to three digits pass as they are, even 999; read_keys checks the range.
int answer_code(const std::string &w)
{
    if (w == "yes") return 1;
    if (w == "no") return 2;
    if (w == "all") return 3;
    if (w == "quit") return 4;
    if (!w.empty() && w.size() <= 3 && strspn(w.c_str(), "0123456789") == w.size()) return atoi(w.c_str());
    return -1;
}

// keys "Yy" yes "Nn\x1b" no ...
void read_keys(reader &r, const std::string &s, size_t i)
{
    message_entry &e = *r.current;
    // The prompt flag doubles as the mark that a keys line was seen, even a faulty one.
    if (e.prompt) {
        r.error("a second keys line");
        return;
    }
    e.prompt = true;
    for (;;) {
        skip_blanks(s, i);
        if (i >= s.size() || s[i] == '#') break;
        if (s[i] != '"') {
            r.error("keys: expected a quoted key set");
            return;
        }
        std::string keys;
        if (!read_literal(r, s, i, keys)) return;
        skip_blanks(s, i);
        std::string w = word_at(s, i);
        int code = answer_code(w);
        // Ordinary prompts take answers 1 to 4, by name or number; the critical key set takes any
        // byte value.
        int low = r.current_is_key_set ? 0 : 1, high = r.current_is_key_set ? 255 : 4;
        if (code < low || code > high) {
            r.error("keys: bad answer '" + w + "'" + (r.current_is_key_set ? "" : " (yes, no, all or quit)"));
            return;
        }
        e.keys += keys;
        // Keys and answers stay parallel: "Yy" yes adds two keys and two bytes of value 1, so the
        // answer to key k is answers[k].
        e.answers += std::string(keys.size(), char(code));
    }
    if (e.keys.empty()) r.error("keys: no keys");
}

void start_entry(reader &r, const std::string &s, size_t i)
{
    std::string head = word_at(s, i);
    message_entry *e = nullptr;
    r.current_is_key_set = false;
    if (head == "terminating") {
        e = &r.out.terminating;
    } else if (head == "critical") {
        skip_blanks(s, i);
        std::string n = word_at(s, i);
        char *end = nullptr;
        long k = strtol(n.c_str(), &end, 10);
        // strtol gives 0 for an empty word and stops at the first non-digit, so both the empty
        // test and the test of end are needed.
        if (n.empty() || *end || k < 0 || k >= long(critical_text_count)) {
            r.error("critical text number must be 0-" + std::to_string(critical_text_count - 1));
            r.current = nullptr;
            return;
        }
        e = &r.out.critical[size_t(k)];
        r.current_is_key_set = k == critical_key_set;
    } else {
        char *end = nullptr;
        long id = strtol(head.c_str(), &end, 10);
        if (head.empty() || *end || id < 0 || id > 4000) {
            r.error("bad message id '" + head + "'");
            r.current = nullptr;
            return;
        }
        // Growing the vector can move the entries and leave r.current dangling, so every path from
        // here sets it anew. Skipped ids stay as entries with present false.
        if (r.out.messages.size() <= size_t(id)) r.out.messages.resize(size_t(id) + 1);
        e = &r.out.messages[size_t(id)];
    }
    skip_blanks(s, i);
    if (i < s.size() && s[i] != '#') r.error("unexpected text after the entry's name");
    if (e->present) {
        r.error("entry ':" + head + "' appears twice (first at line " + std::to_string(e->line) + ")");
        // Closing the entry keeps the duplicate's text from being appended to the first one's.
        r.current = nullptr;
        return;
    }
    e->present = true;
    e->line = r.line;
    r.current = e;
}

void read_line(reader &r, const std::string &s)
{
    size_t i = 0;
    skip_blanks(s, i);
    if (i >= s.size() || s[i] == '#') return;
    if (s[i] == '@') {
        i++;
        std::string directive = word_at(s, i);
        skip_blanks(s, i);
        std::string value = word_at(s, i);
        if (directive != "codepage") {
            r.error("unknown directive @" + directive);
        } else if (r.out.codepage) {
            // A nonzero code page means one was accepted. An unknown name stores 0, so a later
            // @codepage line can still set it.
            r.error("@codepage given twice");
        } else if (!(r.out.codepage = codepage_from_name(value))) {
            r.error("unknown code page '" + value + "'");
        }
        return;
    }
    if (s[i] == ':') {
        if (!r.out.codepage) r.error("@codepage must come before the first text");
        start_entry(r, s, i + 1);
        return;
    }
    if (!r.current) {
        r.error("text outside an entry");
        return;
    }
    // The word must stand alone; a bare keys line still goes to read_keys, which reports that it
    // has no keys.
    if (s.compare(i, 4, "keys") == 0 && (i + 4 == s.size() || s[i + 4] == ' ' || s[i + 4] == '\t')) {
        read_keys(r, s, i + 4);
        return;
    }
    // Strings on one line or on several are joined with nothing between them; a line break comes
    // only from an escape.
    while (i < s.size() && s[i] != '#') {
        if (s[i] != '"') {
            r.error("expected a quoted string");
            return;
        }
        if (!read_literal(r, s, i, r.current->text)) return;
        skip_blanks(s, i);
    }
}

} // namespace

int message_file_parse(const std::string &source, const std::string &name, message_file &out,
                       std::vector<std::string> &errors)
{
    size_t before = errors.size();
    out.name = name;
    reader r{name, out, errors};
    size_t pos = 0;
    // With <= an empty source still gets one pass, and a final newline yields one more empty line,
    // which read_line ignores.
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        if (nl == std::string::npos) nl = source.size();
        std::string line = source.substr(pos, nl - pos);
        // Files with CR LF line ends read the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        r.line++;
        read_line(r, line);
        pos = nl + 1;
    }
    // Reported only when nothing else went wrong, since a bad directive or an early entry has
    // already been reported.
    if (!out.codepage && errors.size() == before) r.error("no @codepage line");
    return int(errors.size() - before);
}
