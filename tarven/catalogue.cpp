// Message catalogue: loading, search through NLSPATH and LANG, lookup and
// printing with the built-in texts as fall-back.
#include "catalogue.h"

#include <cstdarg>
#include <cstring>
#include <map>

#include "catalogue_search.h"
#include "talmora/crt.h"

namespace {

// Keys ("3.18") to decoded texts. A key occurs once; a later line replaces
// the text. Node-based, so a text handed out stays put until replaced.
std::map<std::string, std::string> entries;
int loaded = 0;

constexpr size_t max_line = 256;

std::string make_key(int set, int number)
{
    return std::to_string(int16_t(set)) + "." + std::to_string(int16_t(number));
}

void add_line(std::string &line)
{
    if (line.empty() || line[0] == '#') return;
    size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string text = line.substr(colon + 1);
    catalogue_unescape(text.data());
    text.resize(std::strlen(text.c_str()));
    entries[line.substr(0, colon)] = std::move(text);
}

// Passes over a width or precision: digits, or a '*' that takes an int.
void skip_count(const char *&p, std::string &out)
{
    if (*p == '*') {
        out += 'i';
        p++;
    }
    while (*p >= '0' && *p <= '9') p++;
}

// Appends to out the argument type of each conversion of fmt: i int, l long,
// q long long, z size_t, j intmax_t, t ptrdiff_t, d double, D long double,
// s text, w wide text, p pointer. False for %n, positional arguments and
// conversions it does not know.
bool conversion_types(const char *fmt, std::string &out)
{
    for (const char *p = fmt; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p)) p++;
        skip_count(p, out);
        if (*p == '$') return false;
        if (*p == '.') {
            p++;
            skip_count(p, out);
        }
        char size = 'i';
        if (p[0] == 'h') {
            p += (p[1] == 'h') ? 2 : 1;
        } else if (p[0] == 'l' && p[1] == 'l') {
            size = 'q';
            p += 2;
        } else if (*p == 'l' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'L') {
            size = *p++;
        }
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (size == 'L') return false;
            out += size;
            break;
        case 'c': out += (size == 'l') ? 'w' : 'i'; break;
        case 's': out += (size == 'l') ? 'W' : 's'; break;
        case 'p': out += 'p'; break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': out += (size == 'L') ? 'D' : 'd'; break;
        default: return false; // %n, a cut-off format, or an unknown letter
        }
    }
    return true;
}

} // namespace

bool formats_compatible(const char *builtin, const char *candidate)
{
    std::string want, got;
    return conversion_types(builtin, want) && conversion_types(candidate, got) && want == got;
}

char *catalogue_unescape(char *text)
{
    static const char simple_from[] = "abfnrtv";
    static const char simple_to[] = "\a\b\f\n\r\t\v";
    auto is_hex = [](char c) { return std::strchr("0123456789abcdefABCDEF", c) && c; };
    auto is_oct = [](char c) { return c >= '0' && c <= '7'; };
    auto hex_value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };

    char *out = text;
    const char *in = text;
    while (*in) {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
        in++;
        if (!*in) break; // a lone backslash at the end ends the text
        const char *simple = std::strchr(simple_from, *in);
        if (simple) {
            *out++ = simple_to[simple - simple_from];
            in++;
        } else if (*in == 'x' && is_hex(in[1]) && is_hex(in[2])) {
            *out++ = char(hex_value(in[1]) * 16 + hex_value(in[2]));
            in += 3;
        } else if (is_oct(in[0]) && is_oct(in[1]) && is_oct(in[2])) {
            *out++ = char(((in[0] - '0') * 64 + (in[1] - '0') * 8 + (in[2] - '0')) & 0xFF);
            in += 3;
        } else {
            *out++ = *in++; // "\\", "\q", and an "\x" without two digits
        }
    }
    *out = '\0';
    return text;
}

int catalogue_load_file(const char *path)
{
    crt::FILE *f = crt::fopen(path, "r");
    if (!f) return 0;
    std::string line;
    int c;
    while ((c = crt::fgetc(f)) != EOF) {
        if (c == '\r') continue;
        if (c == '\n') {
            add_line(line);
            line.clear();
            continue;
        }
        line += char(c);
        if (line.size() == max_line) {
            add_line(line);
            line.clear();
        }
    }
    add_line(line);
    bool failed = crt::ferror(f) != 0;
    crt::fclose(f);
    if (failed) {
        // Half a catalogue would mix two languages: the built-in texts serve.
        entries.clear();
        catalogue_printf(2, 20, "Error: Could not read the message catalogue %s.", path);
        crt::puts("");
        return -1;
    }
    return 1;
}

int catalogue_open(const char *name)
{
    if (loaded) {
        crt::puts("cat already open");
        return -1;
    }
    if (std::strchr(name, '\\')) {
        crt::puts("found \\");
        loaded = catalogue_load_file(name) > 0;
        return loaded;
    }
    const char *lang = crt::getenv("LANG");
    const char *nlspath = crt::getenv("NLSPATH");
    if (!lang || !nlspath) return -1;
    for (const std::string &path : catalogue_candidates(name, lang, nlspath)) {
        int rc = catalogue_load_file(path.c_str());
        loaded = rc > 0;
        if (rc != 0) return loaded;
    }
    return 0;
}

std::vector<std::string> catalogue_candidates(const char *name, const char *lang, const char *nlspath)
{
    std::vector<std::string> paths;
    std::string list = nlspath;
    size_t start = 0;
    for (;;) {
        size_t end = list.find(';', start);
        std::string element = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        paths.push_back(element + "\\" + lang + "\\" + name);
        paths.push_back(element + "\\" + name + "." + lang);
        if (std::strlen(lang) >= 3 && lang[2] == '-')
            paths.push_back(element + "\\" + name + "." + std::string(lang, 2));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return paths;
}

void catalogue_close() { loaded = 0; }

void catalogue_reset()
{
    entries.clear();
    loaded = 0;
}

const char *catalogue_get(int set, int number, const char *builtin)
{
    auto it = entries.find(make_key(set, number));
    return it == entries.end() ? builtin : it->second.c_str();
}

const char *catalogue_get_format(int set, int number, const char *builtin)
{
    const char *text = catalogue_get(set, number, builtin);
    return (text == builtin || formats_compatible(builtin, text)) ? text : builtin;
}

void catalogue_puts(int set, int number, const char *builtin) { crt::puts(catalogue_get(set, number, builtin)); }

void catalogue_printf(int set, int number, const char *builtin, ...)
{
    va_list ap;
    va_start(ap, builtin);
    crt::vfprintf(crt::c_stdout, catalogue_get_format(set, number, builtin), ap);
    va_end(ap);
}
