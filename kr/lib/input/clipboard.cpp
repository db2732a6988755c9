// Text to and from the system clipboard (int 2Fh 17xxh), with a copy of
// the library's own when there is none. The transfers go through a DOS
// memory block, where the clipboard service reads and writes.
#include <cstring>
#include <vector>

#include "input.h"
#include "setup_block.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

constexpr uint16_t format_text = 1;
constexpr uint32_t paste_limit = 64000; // texts this size or more are not taken

bool system_clipboard = false;
std::vector<char> local; // NUL-ended; empty: no local copy

dos::regs clip(uint16_t ax, uint16_t dx = 0, uint16_t es = 0, uint16_t bx = 0, uint32_t size = 0)
{
    dos::regs r;
    r.ax = ax;
    r.dx = dx;
    r.es = es;
    r.bx = bx;
    r.si = uint16_t(size >> 16);
    r.cx = uint16_t(size);
    machine::call_interrupt(0x2F, r);
    return r;
}

const char *local_copy() { return local.empty() ? nullptr : local.data(); }

// A DOS block of at least n bytes for a transfer, freed with the object.
struct dos_block {
    uint16_t seg = 0;
    explicit dos_block(uint32_t n)
    {
        uint16_t largest;
        if (dos::alloc(uint16_t((n + 15) / 16), seg, largest) != 0) seg = 0;
    }
    ~dos_block()
    {
        if (seg) dos::free(seg);
    }
};

} // namespace

int init_clipboard_link()
{
    system_clipboard = false;
    if (setup->system_options & option_system_clipboard) system_clipboard = clip(0x1700).ax != 0x1700;
    return 0;
}

unsigned clipboard_copy(const char *text, unsigned length)
{
    // A copy that stores nothing keeps the older local copy.
    if (!(setup->system_options & option_system_clipboard)) return 0;
    if (system_clipboard && length < 0xFFF0) {
        dos_block b(length);
        if (b.seg && mem::write_bytes(mem::make_far(b.seg, 0), text, length)) {
            clip(0x1701);
            clip(0x1702);
            bool set = clip(0x1703, format_text, b.seg, 0, length).ax != 0;
            clip(0x1708);
            if (set) {
                local.clear();
                return length;
            }
        }
    }
    try {
        std::vector<char> copy(text, text + length);
        copy.push_back(0);
        local.swap(copy);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return length;
}

const char *clipboard_paste()
{
    if (!(setup->system_options & option_system_clipboard) || !system_clipboard) return local_copy();
    clip(0x1701);
    dos::regs r = clip(0x1704, format_text);
    clip(0x1708);
    uint32_t size = uint32_t(r.dx) << 16 | r.ax;
    if (size == 0 || size >= paste_limit) return local_copy();
    // The reported size and one byte more, so the text always ends in a NUL.
    dos_block b(size + 1);
    if (!b.seg) return local_copy();
    std::memset(mem::at(mem::make_far(b.seg, 0), size + 1), 0, size + 1);
    clip(0x1701);
    bool got = clip(0x1705, format_text, b.seg, 0).ax != 0;
    clip(0x1708);
    std::vector<char> text(size + 1, 0);
    if (got) mem::read_bytes(mem::make_far(b.seg, 0), text.data(), size);
    text[size] = 0;
    local.swap(text);
    return local.data();
}

void clipboard_free() { local.clear(); }
