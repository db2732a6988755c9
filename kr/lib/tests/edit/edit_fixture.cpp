/*
 * Drives one edit object through the editor's own key functions, over memory that belongs to the
 * test. SetUp prepares the program block, settings, clipboard and message hook and makes the
 * fixture's object the current one; field() or text() must then fill it before keys are sent.
 * Results are read back from the buffer, from the store's slots or through the output hook. The
 * hooks are plain functions, so they find the running test, its store and the collected output
 * through variables at file level.
 */
#include "edit_fixture.h"

#include "kr_program.h"

#include <cstring>

#include "console_state.h"
#include "input.h"
#include "keyboard.h"
#include "machine_state.h"
#include "startup.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

namespace {

paged_store *active = nullptr;
edit_test *test_now = nullptr;

char *paged_slot(edit_object &, unsigned index) { return active ? active->slot(index) : nullptr; }

void record_box(const char *, const char *text) { test_now->boxes.push_back(text); }

std::string output;
int to_output(uint8_t c)
{
    output += char(c);
    return 1;
}

} // namespace

// Every slot is handed out through the same window, so a pointer from here holds only until the
// next slot() or flush(). An index out of range returns null and leaves the present mapping alone.
char *paged_store::slot(unsigned index)
{
    if (index >= slots.size()) return nullptr;
    flush();
    std::memcpy(window.data(), slots[index].data(), line_size);
    mapped = int(index);
    mappings++;
    return window.data();
}

void paged_store::flush()
{
    // Edits exist only in the window until this copy, so it has to come before the window is
    // overwritten.
    if (mapped >= 0) std::memcpy(slots[size_t(mapped)].data(), window.data(), line_size);
    // What is left in the window is no slot's: a stale pointer reads junk.
    std::memset(window.data(), '#', line_size - 1);
    window[line_size - 1] = 0;
    mapped = -1;
}

void edit_test::SetUp()
{
    // A program block with room for the far heap behind it.
    ASSERT_TRUE(start_kr_block());
    console::rec().back_end = console::back_headless; // used-up keys end the run, never hang it
    console::keyboard_flush();
    setup_defaults(block);
    setup = &block;
    block.system_options |= option_system_clipboard;
    init_clipboard_link();
    clipboard_free();
    test_now = this;
    reports.error_box = record_box;
    bios::data().shift_flags = 0;
    current_edit = &o;
}

void edit_test::TearDown()
{
    // These pointers lead into the test object, which gtest destroys after this call.
    current_edit = nullptr;
    edit_paged_slot = nullptr;
    active = nullptr;
}

void edit_test::field(const std::string &value, unsigned line_size, unsigned columns)
{
    // The zero fill supplies the NUL, so value must be shorter than line_size: seven characters
    // fill a line of 8.
    field_text.assign(line_size, 0);
    std::memcpy(field_text.data(), value.data(), value.size());
    o = edit_object{};
    o.text = field_text.data();
    o.flags = edit_overwrite_block;
    o.x = 10;
    o.y = 5;
    o.columns = uint16_t(columns);
    o.line_size = uint16_t(line_size);
    o.attribute = 0x1F;
    o.fill = 0xFA;
    o.rows = 1;
    edit_current_line();
}

void edit_test::text(const std::vector<std::string> &ls, unsigned line_size, unsigned capacity, unsigned rows,
                     unsigned columns)
{
    // A new store starts with mapped at -1, so a window left from an earlier text is not written
    // into the new slots.
    store = paged_store{};
    store.line_size = line_size;
    store.slots.assign(capacity, std::vector<char>(line_size, 0));
    store.window.assign(line_size, 0);
    for (size_t i = 0; i < ls.size(); i++) std::memcpy(store.slots[i].data(), ls[i].data(), ls[i].size());
    active = &store;
    edit_paged_slot = paged_slot;
    o = edit_object{};
    o.flags = edit_store_allocated | edit_store_ems;
    o.x = 0;
    o.y = 1;
    o.columns = uint16_t(columns);
    o.rows = uint16_t(rows);
    o.line_size = uint16_t(line_size);
    o.capacity = uint16_t(capacity);
    // A text has at least one line; for an empty list it is the zeroed slot 0.
    o.line_count = uint16_t(ls.empty() ? 1 : ls.size());
    o.attribute = 0x1F;
    o.fill = ' ';
    edit_current_line();
}

std::vector<std::string> edit_test::lines()
{
    store.flush();
    std::vector<std::string> out;
    for (unsigned i = 0; i < o.line_count; i++) out.push_back(line(i));
    return out;
}

std::string edit_test::line(unsigned index)
{
    store.flush();
    return std::string(store.slots[index].data(), strnlen(store.slots[index].data(), store.line_size));
}

// The shift state is set in the BIOS data for this one key and cleared afterwards. Moves get the
// key first; what they return goes on to the commands, and 0 means the key is used up.
int edit_test::key(uint16_t k, uint8_t shift)
{
    bios::data().shift_flags = shift;
    edit_pad_to_cursor();
    uint16_t left = edit_move_key(k);
    int r = left ? edit_command_key(left) : edit_done;
    bios::data().shift_flags = 0;
    return r;
}

int edit_test::keys(const std::vector<uint16_t> &ks, uint8_t shift)
{
    // Only the last key's result survives; type() instead stops at the first character that is not
    // edit_done.
    int r = edit_done;
    for (uint16_t k : ks) r = key(k, shift);
    return r;
}

int edit_test::type(const std::string &s)
{
    int r = edit_done;
    // Unsigned, or a byte above 0x7F would be sign-extended and fill the scan code half of the
    // key.
    for (unsigned char c : s) {
        r = key(uint16_t(c));
        if (r != edit_done) break;
    }
    return r;
}

std::string edit_test::written(unsigned sl, unsigned sc, unsigned el, unsigned ec)
{
    output.clear();
    const edit_putc_routine saved = edit_output_putc;
    edit_output_putc = to_output;
    edit_write_range(sl, sc, el, ec);
    edit_output_putc = saved;
    return output;
}
