// The message formatter: printf conversions over typed arguments.
#include "message_format.h"

#include <cstdio>
#include <cstring>

// Turns a message text and a list of typed arguments into the finished string. format_parse reads
// one conversion into a format_spec; format_signature uses it to list the arguments a text needs,
// format_message to consume them in order: a '*' width first, then a '*' precision, then the
// value. convert prints that one value through snprintf with a format rebuilt to fit the type
// really passed. Because both callers share the parser, what counts as a conversion is the same
// for checking and for printing.
bool format_parse(const std::string &text, size_t pos, format_spec &spec)
{
    // The reset also drops a '-' that format_message added to the flags of the conversion before.
    spec = format_spec{};
    size_t i = pos + 1;
    // Reading past the end gives NUL, which ends every scan below and makes a cut-off conversion
    // fail.
    auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (at(i) == '%') {
        spec.conv = '%';
        spec.end = i + 1;
        return true;
    }
    while (at(i) && strchr("-+ #0", at(i))) spec.flags += text[i++];
    auto number = [&](int &out) {
        if (at(i) == '*') {
            out = -2;
            i++;
            return;
        }
        if (!(at(i) >= '0' && at(i) <= '9')) return;
        out = 0;
        while (at(i) >= '0' && at(i) <= '9') {
            // Digits are skipped once the value reaches 1000, so it cannot overflow: 12345 is read
            // as 1234.
            if (out < 1000) out = out * 10 + (text[i] - '0');
            i++;
        }
    };
    number(spec.width);
    if (at(i) == '.') {
        i++;
        // A point without digits means precision 0, so %.s prints an empty string.
        spec.precision = 0;
        number(spec.precision);
    }
    if (at(i) == 'h' || at(i) == 'l') spec.length = text[i++];
    char c = at(i);
    if (!c || !strchr("diuxXocsp", c)) return false;
    spec.conv = c;
    spec.end = i + 1;
    return true;
}

// Only 'l' changes the letter; 'h' gives the same one as no length, so %hd and %d both count as
// 'd'.
static char kind_letter(const format_spec &spec)
{
    bool is_long = spec.length == 'l';
    switch (spec.conv) {
    case 'd':
    case 'i': return is_long ? 'D' : 'd';
    case 'u':
    case 'x':
    case 'X':
    case 'o': return is_long ? 'U' : 'u';
    case 'c': return 'c';
    case 's': return 's';
    case 'p': return 'p';
    }
    return 0;
}

std::string format_signature(const std::string &text)
{
    std::string sig;
    format_spec spec;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%') continue;
        if (!format_parse(text, i, spec)) continue;
        // The loop's own increment then lands just behind the conversion.
        i = spec.end - 1;
        if (spec.conv == '%') continue;
        if (spec.width == -2) sig += 'd';
        if (spec.precision == -2) sig += 'd';
        sig += kind_letter(spec);
    }
    return sig;
}

static std::string number_text(const msg_arg &a)
{
    if (a.kind == msg_arg::str) return a.s ? a.s : "(null)";
    char buf[32];
    snprintf(buf, sizeof buf, a.kind == msg_arg::uint ? "%llu" : "%lld", a.i);
    return buf;
}

// One conversion with its argument, through snprintf on a format we build
// ourselves, so the C library only ever sees the type it is given.
static std::string convert(const format_spec &spec, int width, int precision, const msg_arg *a)
{
    std::string f = "%" + spec.flags;
    if (width >= 0) f += std::to_string(width);
    if (precision >= 0) f += "." + std::to_string(precision);
    // A missing argument prints a bare ?, without width or flags.
    if (!a) return "?";
    char conv = spec.conv;
    std::string out;
    auto run = [&](const std::string &fmt, auto value) {
        // The first call only measures. The buffer then gets one byte more for the terminator,
        // which is cut off again afterwards.
        int n = snprintf(nullptr, 0, fmt.c_str(), value);
        if (n < 0) return;
        out.resize(size_t(n) + 1);
        snprintf(out.data(), out.size(), fmt.c_str(), value);
        out.resize(size_t(n));
    };
    if (conv == 's' || ((conv != 'c') && a->kind == msg_arg::str)) {
        // a string where a number is asked for prints the string
        std::string s = a->kind == msg_arg::str ? (a->s ? a->s : "(null)") : number_text(*a);
        std::string sf = "%";
        // Only '-' is passed on, since the C standard leaves flags such as 0 or # undefined with
        // %s.
        for (char fl : spec.flags)
            if (fl == '-') sf += fl;
        if (width >= 0) sf += std::to_string(width);
        // Precision cuts only under %s; a string met by %.2d is printed whole.
        if (precision >= 0 && conv == 's') sf += "." + std::to_string(precision);
        run(sf + "s", s.c_str());
        return out;
    }
    if (conv == 'c') {
        int c = a->kind == msg_arg::str ? (a->s && *a->s ? (unsigned char)*a->s : '?') : int(a->i & 0xFF);
        std::string cf = "%";
        for (char fl : spec.flags)
            if (fl == '-') cf += fl;
        if (width >= 0) cf += std::to_string(width);
        run(cf + "c", c);
        // The padding goes too: %3c with 0 prints nothing at all.
        if (c == 0) out.clear(); // a NUL never enters a message
        return out;
    }
    if (conv == 'p') {
        run(f + "llX", (unsigned long long)a->i);
        return out;
    }
    long long v = a->i;
    // 'h' narrows to 16 bits first: 65535 prints as -1 under %hd and stays 65535 under %hu.
    if (spec.length == 'h') v = (conv == 'd' || conv == 'i') ? (long long)(short)v : (long long)(unsigned short)v;
    if (conv == 'd' || conv == 'i')
        run(f + "lld", v);
    else
        run(f + "ll" + conv, (unsigned long long)v);
    return out;
}

std::string format_message(const std::string &text, const msg_arg *args, size_t count)
{
    std::string out;
    size_t next = 0;
    auto take = [&]() -> const msg_arg * { return next < count ? &args[next++] : nullptr; };
    format_spec spec;
    for (size_t i = 0; i < text.size(); i++) {
        // An unknown conversion prints its '%' as it stands, and the characters behind it follow
        // as plain text.
        if (text[i] != '%' || !format_parse(text, i, spec)) {
            out += text[i];
            continue;
        }
        i = spec.end - 1;
        if (spec.conv == '%') {
            out += '%';
            continue;
        }
        int width = spec.width, precision = spec.precision;
        if (width == -2) {
            const msg_arg *w = take();
            width = w && w->kind != msg_arg::str ? int(w->i) : -1;
            if (width < -1) {
                // As in printf, a negative width means left alignment: -5 becomes the flag '-' and
                // width 5.
                spec.flags += '-';
                width = -width;
            }
            if (width > 1000) width = 1000;
        }
        if (precision == -2) {
            const msg_arg *p = take();
            // A negative precision counts as none, and a large one is held at 1000.
            precision = p && p->kind != msg_arg::str && p->i >= 0 ? int(p->i < 1000 ? p->i : 1000) : -1;
        }
        out += convert(spec, width, precision, take());
    }
    return out;
}
