// A fresh machine: vector table, BIOS data area, DOS data with the list of
// lists, the MCB chain through conventional memory and the upper memory
// regions, and a blank text screen.
#include <cstring>

#include "machine_state.h"
#include "mcb.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/device_header.h"
#include "talmora/ems.h"
#include "talmora/list_of_lists.h"
#include "talmora/memory.h"
#include "talmora/vector_table.h"

namespace machine {

using mem::make_far;

static void build_vectors()
{
    for (unsigned n = 0; n < 256; n++)
        mem::poke32(ivt::entry(uint8_t(n)), ivt::pack(make_far(bios_seg, iret_stub_off)));
    mem::poke8(make_far(bios_seg, iret_stub_off), 0xCF);
    mem::poke8(make_far(bios_seg, xms_entry_off), 0xCB);
    mem::poke16(make_far(bios_seg, mouse_entry_off), 0xCF90); // NOP, IRET: the mouse driver's entry
    mem::poke32(ivt::entry(0x33), ivt::pack(make_far(bios_seg, mouse_entry_off)));
    // Native handler addresses hold an IRET each, so a far pointer to them looks like a handler.
    if (uint8_t *stubs = mem::at(make_far(native_seg, 0), native_slots * 0x400))
        std::memset(stubs, 0xCF, native_slots * 0x400);
}

static void build_bios_data(const layout_settings &ls)
{
    const unsigned cells = unsigned(ls.columns) * ls.rows;
    bios::data_area &d = bios::data();
    d.memory_kb = ls.conventional_kb;
    d.video_mode = bios::mode_colour_text;
    d.columns = ls.columns;
    d.page_size = uint16_t((cells * 2 + 0xFFF) & ~0xFFFu);
    d.cursor_shape = bios::cursor_underline;
    d.crtc_port = bios::crtc_colour;
    d.last_row = uint8_t(ls.rows - 1);
    d.char_height = ls.rows > 25 ? 8 : 16;
    d.key_head = d.key_tail = uint16_t(offsetof(bios::data_area, key_buffer)); // empty keyboard buffer
    auto *screen = reinterpret_cast<bios::cell *>(mem::at(make_far(bios::colour_text_seg, 0), cells * 2));
    for (unsigned i = 0; i < cells; i++) screen[i] = bios::cell{' ', bios::attr_normal};
    bios::init_console_record();
}

static void build_list_of_lists(const state &s)
{
    const uint16_t seg = dos_data_seg, lol = lol_offset;
    const mem::far_ptr list = make_far(seg, lol);
    mem::poke16(lol::field(list, lol::first_mcb_at), first_mcb_seg);
    mem::poke16(lol::field(list, lol::max_sector_at), 512);
    mem::poke8(lol::field(list, lol::last_drive_at), 26);
    // The NUL device header heads the device chain.
    device_header::layout nul{};
    nul.next = device_header::end_of_chain;
    nul.attr = device_header::attr_character | device_header::attr_nul;
    std::memcpy(nul.name, "NUL     ", sizeof nul.name);
    mem::write_bytes(lol::field(list, lol::nul_device_at), &nul, sizeof nul);
    mem::poke16(lol::field(list, lol::first_umb_mcb_at), lol::no_umb);
    static const char kernel_text[] = "Talmora machine 1.0 (native Linux stand-in)";
    mem::write_bytes(make_far(seg, kernel_text_offset), kernel_text, sizeof kernel_text);
    if (s.umb_count) {
        // The first UMB's MCB; the "SC" block before it is the link.
        uint16_t first_umb = uint16_t(mcb::next_of(s.last_conv_mcb));
        mem::poke16(lol::field(list, lol::first_umb_mcb_at), first_umb);
    }
}

// The EMS driver: its device header at the start of its segment, linked
// into the device chain after NUL (where CONFIG.SYS drivers go), and int
// 67h leading to the IRET behind it, which the machine answers for.
static void build_ems_driver(const state &s)
{
    if (!s.ems_pages) return;
    constexpr uint16_t retf_off = ems::entry_off + 1;
    device_header::layout h{};
    h.next = device_header::end_of_chain;
    h.attr = device_header::attr_character;
    h.strategy = h.interrupt = retf_off;
    std::memcpy(h.name, ems::device_name, sizeof h.name);
    mem::write_bytes(make_far(ems::driver_seg, 0), &h, sizeof h);
    mem::poke8(make_far(ems::driver_seg, ems::entry_off), 0xCF);
    mem::poke8(make_far(ems::driver_seg, retf_off), 0xCB);
    mem::poke32(lol::field(make_far(dos_data_seg, lol_offset), uint16_t(lol::nul_device_at + device_header::next_at)),
                ivt::pack(make_far(ems::driver_seg, 0)));
    mem::poke32(ivt::entry(0x67), ivt::pack(make_far(ems::driver_seg, ems::entry_off)));
}

static void build_chain(state &s, const layout_settings &ls)
{
    uint16_t conv_end = uint16_t(ls.conventional_kb * 64);
    s.conv_end = conv_end;
    s.umb_count = uint8_t(ls.umb_count);
    mcb::put(first_mcb_seg, mcb::more, mcb::owner_system, uint16_t(first_free_seg - first_mcb_seg - 1), "SD");
    if (!ls.umb_count) {
        s.last_conv_mcb = 0;
        mcb::put(first_free_seg, mcb::last, mcb::owner_free, uint16_t(conv_end - first_free_seg - 1), nullptr);
        return;
    }
    // Conventional memory ends with a system block that spans the hole up to
    // the first region: 'Z' while the UMBs are not linked.
    uint16_t sc = uint16_t(conv_end - 1);
    s.last_conv_mcb = sc;
    mcb::put(first_free_seg, mcb::more, mcb::owner_free, uint16_t(sc - first_free_seg - 1), nullptr);
    mcb::put(sc, mcb::last, mcb::owner_system, uint16_t(ls.umb[0].first - sc - 1), "SC");
    for (unsigned i = 0; i < ls.umb_count; i++) {
        const umb_range &r = ls.umb[i];
        bool final_region = i + 1 == ls.umb_count;
        mcb::put(r.first, final_region ? mcb::last : mcb::more, mcb::owner_free, uint16_t(r.last - r.first), nullptr);
        if (!final_region) {
            uint16_t gap = uint16_t(r.last + 1);
            mcb::put(gap, mcb::more, mcb::owner_system, uint16_t(ls.umb[i + 1].first - gap - 1), "SC");
        }
    }
}

void build_fresh(state &s, const layout_settings &ls, bool zeroed)
{
    // A new shared machine (or calloc'ed record) is zero already: clearing
    // it again would bring every page of the image into memory.
    if (!zeroed) std::memset(&s, 0, sizeof s);
    std::memcpy(s.magic, "TALMMACH", 8);
    s.version = state_version;
    s.size = sizeof s;
    s.break_on = 0;
    s.verify_on = 0;
    s.strategy = 0;
    s.umb_link = 0;
    s.current_psp = 0;
    s.xms_kb = ls.xms_kb;
    s.ems_pages = ls.ems_pages;
    build_vectors();
    build_bios_data(ls);
    build_chain(s, ls);
    build_list_of_lists(s);
    build_ems_driver(s);
    build_country(s);
}

} // namespace machine
