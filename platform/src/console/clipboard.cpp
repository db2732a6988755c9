// The clipboard service of int 2Fh 1700h-1709h over a host file: UTF-8 in
// the file (so other programs can read and fill it), the active code page
// in DOS. Text formats only (01h text, 07h OEM text). A new text replaces
// the file whole, so a failed write never leaves half a clipboard.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console_state.h"
#include "machine_state.h"
#include "talmora/codepages.h"
#include "talmora/dos.h"

namespace console {

namespace {

constexpr uint16_t format_text = 0x01, format_oem_text = 0x07;

const codepage::page_tables &page()
{
    const codepage::page_tables *t = codepage::tables_of(machine::st().code_page);
    return t ? *t : *codepage::tables_of(437);
}

// The file's text in the code page; characters the page lacks become '?'.
std::string text_in_code_page()
{
    std::ifstream in(rec().clipboard, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string utf8 = ss.str();
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        size_t at = i;
        if (!codepage::next_utf8(utf8, i, cp)) {
            i = at + 1;
            out += '?';
            continue;
        }
        uint8_t b;
        if (cp < 0x80)
            out += char(cp);
        else
            out += codepage::from_unicode(page(), cp, b) ? char(b) : '?';
    }
    return out;
}

bool replace_file(const std::string &content)
{
    std::string tmp = std::string(rec().clipboard) + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(content.data(), std::streamsize(content.size())) || !out.flush()) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), rec().clipboard) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool text_format(uint16_t f) { return f == format_text || f == format_oem_text; }

} // namespace

bool clipboard_service(dos::regs &r)
{
    record &c = rec();
    if (!*c.clipboard) return true; // nothing installed: AX stays
    const uint8_t fn = uint8_t(r.ax);
    switch (fn) {
    case 0x00: r.ax = 0x0001; return true; // version 1.00
    case 0x01:
        r.ax = c.clipboard_open ? 0 : 1;
        c.clipboard_open = 1;
        return true;
    case 0x02: r.ax = replace_file("") ? 1 : 0; return true;
    case 0x03: {
        uint32_t size = uint32_t(r.si) << 16 | r.cx;
        const uint8_t *data = mem::at(mem::make_far(r.es, r.bx), size);
        if (!text_format(r.dx) || !data) {
            r.ax = 0;
            return true;
        }
        std::string bytes(reinterpret_cast<const char *>(data), size);
        if (size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
        r.ax = replace_file(codepage::decode(page(), bytes)) ? 1 : 0;
        return true;
    }
    case 0x04: {
        std::string text = text_format(r.dx) ? text_in_code_page() : std::string();
        uint32_t size = text.empty() ? 0 : uint32_t(text.size() + 1); // the text and its NUL
        r.ax = uint16_t(size);
        r.dx = uint16_t(size >> 16);
        return true;
    }
    case 0x05: {
        std::string text = text_format(r.dx) ? text_in_code_page() : std::string();
        uint8_t *buf = mem::at(mem::make_far(r.es, r.bx), text.size() + 1);
        if (text.empty() || !buf) {
            r.ax = 0;
            return true;
        }
        std::copy(text.begin(), text.end(), buf);
        buf[text.size()] = 0;
        r.ax = 1;
        return true;
    }
    case 0x08:
        c.clipboard_open = 0;
        r.ax = 1;
        return true;
    case 0x09: // compact: the largest block the clipboard could take
        r.dx = 0x0010;
        r.ax = 0;
        return true;
    default: r.ax = 0; return true;
    }
}

} // namespace console

namespace bios {

bool clipboard_service(dos::regs &r) { return console::clipboard_service(r); }

} // namespace bios
