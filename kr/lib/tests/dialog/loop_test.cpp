// The dialog loop with keys pushed ahead: the dialog keys, hotkeys, the
// list rules, the item handlers and nested dialogs.
#include <cstring>

#include "dialog_fixture.h"
#include "dialog_loop.h"
#include "edit.h"
#include "input.h"
#include "console_state.h"
#include "keyboard.h"
#include "keys.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

constexpr uint16_t k_enter = 0x1C0D, k_esc = 0x011B, k_up = 0x4800, k_down = 0x5000, k_left = 0x4B00, k_right = 0x4D00,
                   k_tab = 0x0F09, k_end = 0x4F00, k_home = 0x4700, k_pgdn = 0x5100, k_pgup = 0x4900, k_space = 0x3920,
                   k_alt_up = 0x9800;

std::vector<uint8_t> item(uint16_t flags, uint8_t size, uint8_t hotkey, window_rect r)
{
    return {uint8_t(flags), uint8_t(flags >> 8), size, hotkey, r.x, r.y, r.cols, r.rows};
}

unsigned memory_for(window_rect r, const std::vector<std::vector<uint8_t>> &items)
{
    unsigned memory = 16 + 16 * unsigned(items.size()) + 2u * r.cols * r.rows;
    for (const auto &it : items) memory += 16u * it[2];
    return memory;
}

// A template of plain cells (attribute 70h, blanks) around the items.
struct sample : test_template {
    sample(window_rect r, const std::vector<std::vector<uint8_t>> &items, uint8_t current = 0,
           uint16_t flags = window_movable)
        : test_template(uint16_t(memory_for(r, items)), flags, r, items, {0xF0, 0x00, 0x70, 0xF0, 0x00, 0x20}, current)
    {}
};

void push(std::initializer_list<uint16_t> ks)
{
    for (uint16_t k : ks) {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = k;
        machine::call_interrupt(0x16, r);
    }
}

struct loop_test : dialog_test {
    void SetUp() override
    {
        dialog_test::SetUp();
        // Headless: a dialog still waiting when its keys are used up ends
        // the run with a dump instead of waiting for ever.
        console::rec().back_end = console::back_headless;
        console::keyboard_flush();
        init_key_service(); // the enhanced keys (Alt with the arrows)
        current_list = nullptr;
    }
};

// Three buttons in a row; the middle one ends the dialog by its hotkey.
sample buttons(uint8_t current = 0, uint16_t first_flags = 0)
{
    return sample({10, 5, 40, 6},
                  {item(item_push_button | first_flags, 0, 'A', {2, 3, 8, 1}),
                   item(item_push_button | item_hotkey_ends, 0, 'B', {14, 3, 8, 1}),
                   item(item_push_button | item_cancel, 0, 'C', {26, 3, 8, 1})},
                  current);
}

TEST_F(loop_test, hotkeys_and_the_dialog_keys)
{
    struct {
        std::vector<uint16_t> keys;
        int result;
    } cases[] = {
        {{0x3062}, 2},           // b: the hotkey of a button that ends the dialog
        {{0x3000}, 2},           // Alt+B
        {{0x3042}, 2},           // B
        {{0x1E61, k_enter}, 1},  // a only makes its button current
        {{k_right, k_enter}, 2}, // right on the same row
        {{k_left, k_enter}, 0},  // nothing to the left: as Up, wrapping to the last (cancel)
        {{k_tab, k_tab, k_left, k_enter}, 2},
        {{k_right, k_right, k_enter}, 0}, // the cancel button
        {{k_esc}, 0},
        {{0x2D00}, 0},         // Alt+X
        {{0x2064, 0x3062}, 2}, // a key nothing takes is passed over
    };
    for (const auto &c : cases) {
        sample s = buttons();
        console::keyboard_flush();
        for (uint16_t k : c.keys) push({k});
        EXPECT_EQ(dialog_modal(s.t), c.result) << testing::PrintToString(c.keys);
    }
}

TEST_F(loop_test, a_disabled_current_item_starts_on_the_next_and_up_wraps)
{
    sample s = buttons(0, item_disabled);
    push({k_enter});
    EXPECT_EQ(dialog_modal(s.t), 2);
    push({k_up, k_enter}); // from the first enabled item to the last
    EXPECT_EQ(dialog_modal(s.t), 0);
    push({k_up, k_up, k_enter}); // the disabled one is passed over
    EXPECT_EQ(dialog_modal(s.t), 2);
    push({0x1E61, k_enter}); // nor does its hotkey reach it
    EXPECT_EQ(dialog_modal(s.t), 2);
}

TEST_F(loop_test, hotkeys_other_than_letters_compare_the_character)
{
    sample s({10, 5, 40, 6},
             {item(item_push_button, 0, 'A', {2, 3, 8, 1}),
              item(item_push_button | item_hotkey_ends, 0, '0', {14, 3, 8, 1})});
    push({0x0B30});
    EXPECT_EQ(dialog_modal(s.t), 2);
    // No letter key, plain or with Alt, reaches the digit's item through a scan code.
    for (char c = 'b'; c <= 'z'; c++) {
        if (c == 'x') continue; // Alt+X cancels
        push({keys::key_of_name(std::string(1, c))});
        push({keys::key_of_name(std::string("Alt+") + c)});
    }
    push({k_enter});
    std::printf("f=%04X\n", keys::key_of_name("f"));
    EXPECT_EQ(dialog_modal(s.t), 1);
}

TEST_F(loop_test, a_movable_dialog_moves_with_alt_arrows_and_reopens_there)
{
    sample s = buttons();
    push({k_alt_up, k_alt_up, 0x9D00, k_enter});
    EXPECT_EQ(dialog_modal(s.t), 1);
    EXPECT_EQ(s.bytes[6], 11);
    EXPECT_EQ(s.bytes[7], 3);
    // Up stops at row 1.
    for (int i = 0; i < 5; i++) push({k_alt_up});
    push({k_enter});
    dialog_object *d = dialog_load(s.t);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rect.y, 3);
    EXPECT_EQ(dialog_run(d, s.t), 1);
    dialog_close(d);
    EXPECT_EQ(s.bytes[7], 1);
}

// A list of cells over entries "entry N", refilled from top.
list_object list;
dialog_object *list_dialog;
unsigned refills;

int refill_list()
{
    refills++;
    dialog_item *items = dialog_items(*list_dialog);
    list.used = uint16_t(list.total - list.top < list.cells ? list.total - list.top : list.cells);
    for (unsigned k = 0; k < list.cells; k++) {
        char *text = item_text(items[list.first + k]);
        if (!text) continue;
        if (k < list.used)
            std::snprintf(text, 16, "entry %u", list.top + k);
        else
            text[0] = 0;
        dialog_paint_item(list_dialog, items[list.first + k]);
    }
    return state_changed;
}

struct list_test : loop_test {
    std::vector<std::vector<uint8_t>> items;
    void make(unsigned cells)
    {
        // A button before the cells and one behind them.
        items = {item(item_push_button, 0, 'C', {24, 2, 6, 1})};
        for (unsigned k = 0; k < cells; k++)
            items.push_back(item(item_list_cell | item_in_list, 1, 0, {2, uint8_t(1 + k), 20, 1}));
        items.push_back(item(item_push_button, 0, 'O', {24, 1, 6, 1}));
    }
    int run(unsigned cells, unsigned total, unsigned top, unsigned current, std::initializer_list<uint16_t> keys)
    {
        make(cells);
        sample s({5, 2, 32, uint8_t(cells + 2)}, items, uint8_t(1 + current));
        list_dialog = dialog_load(s.t);
        EXPECT_NE(list_dialog, nullptr);
        list = list_object{1, uint16_t(cells), uint16_t(current), 0, uint16_t(total), uint16_t(top), {}, 0};
        list.refill = far_routine_of(refill_list);
        refill_list();
        refills = 0;
        push(keys);
        const int result = dialog_modal_list(&list, list_dialog);
        current_item = list_dialog->current;
        dialog_close(list_dialog);
        return result;
    }
    unsigned current_item = 0;
};

TEST_F(list_test, paging_over_the_entries)
{
    // 10 cells over 25 entries, the selection on cell 9 at top 0.
    run(10, 25, 0, 9, {k_pgdn, k_esc});
    EXPECT_EQ(list.top, 10);
    EXPECT_EQ(list.current, 9);
    run(10, 25, 0, 9, {k_pgdn, k_pgdn, k_esc});
    EXPECT_EQ(list.top, 15);
    EXPECT_EQ(list.current, 9);
    run(10, 25, 15, 9, {k_end, k_esc}); // at the end already: nothing moves
    EXPECT_EQ(list.top, 15);
    EXPECT_EQ(list.current, 9);
    EXPECT_EQ(refills, 0u);
    run(10, 25, 0, 4, {k_pgdn, k_esc}); // first to the page's last cell
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.current, 9);
    run(10, 25, 12, 0, {k_up, k_up, k_esc}); // scrolls up at the first cell
    EXPECT_EQ(list.top, 10);
    EXPECT_EQ(list.current, 0);
    run(10, 25, 14, 9, {k_down, k_down, k_esc});
    EXPECT_EQ(list.top, 15);
    EXPECT_EQ(list.current, 9);
    run(10, 25, 13, 5, {k_home, k_esc});
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.current, 0);
    run(10, 25, 13, 5, {k_pgup, k_pgup, k_esc}); // to the first cell, then a page up
    EXPECT_EQ(list.top, 3);
    EXPECT_EQ(list.current, 0);
    // Enter on a cell ends the dialog with it.
    EXPECT_EQ(run(10, 25, 0, 0, {k_down, k_down, k_enter}), 4);
    // Tab goes to the item behind the cells.
    EXPECT_EQ(run(10, 25, 0, 0, {k_tab, k_enter}), 12);
    // A short list: End to its last entry.
    run(10, 4, 0, 0, {k_end, k_esc});
    EXPECT_EQ(list.current, 3);
    EXPECT_EQ(current_item, 4u);
}

TEST_F(list_test, a_list_without_entries_keeps_its_selection)
{
    for (uint16_t k : {k_end, k_pgdn, k_down, k_right}) {
        run(5, 0, 0, 0, {k, k_esc});
        EXPECT_EQ(current_item, 1u) << std::hex << k; // still the first cell
        EXPECT_EQ(list.current, 0);
    }
}

TEST_F(loop_test, check_boxes_radio_buttons_and_an_edit_field)
{
    sample s({5, 3, 40, 8},
             {item(item_edit_field, 2, 'N', {2, 1, 20, 1}), item(item_check_box, 0, 'X', {2, 3, 12, 1}),
              item(item_radio_button | item_selected, 0, 'Y', {2, 4, 12, 1}),
              item(item_radio_button, 0, 'Z', {2, 5, 12, 1}),
              item(item_push_button | item_hotkey_ends, 0, 'O', {20, 6, 6, 1})});
    dialog_object *d = dialog_load(s.t);
    ASSERT_NE(d, nullptr);
    dialog_item *items = dialog_items(*d);
    std::strcpy(item_text(items[0]), "old");
    push({0x2064, k_tab, k_space, k_down, k_down, k_space, 0x1800});
    EXPECT_EQ(dialog_event_loop(d), 5);
    EXPECT_STREQ(item_text(items[0]), "dold");
    EXPECT_TRUE(items[1].flags & item_ticked);
    EXPECT_FALSE(items[2].flags & item_selected);
    EXPECT_TRUE(items[3].flags & item_selected);
    EXPECT_EQ(screen_get_char(d->rect.x + 3, d->rect.y + 3), 'x');
    EXPECT_EQ(screen_get_char(d->rect.x + 3, d->rect.y + 5), 0x07);
    EXPECT_EQ(screen_get_char(d->rect.x + 3, d->rect.y + 4), ' ');
    dialog_close(d);
    // Space again takes the tick away; a field with the cursor behind its text.
    sample t({5, 3, 40, 8},
             {item(item_edit_field | item_edit_at_end, 2, 'N', {2, 1, 20, 1}),
              item(item_check_box | item_ticked, 0, 'X', {2, 3, 12, 1})});
    d = dialog_load(t.t);
    ASSERT_NE(d, nullptr);
    items = dialog_items(*d);
    std::strcpy(item_text(items[0]), "old");
    push({0x2064, k_down, k_space, k_esc});
    EXPECT_EQ(dialog_event_loop(d), 0);
    EXPECT_STREQ(item_text(items[0]), "oldd");
    EXPECT_FALSE(items[1].flags & item_ticked);
    dialog_close(d);
}

TEST_F(loop_test, menus_end_with_left_and_right)
{
    sample s({5, 1, 20, 5},
             {item(item_menu_item, 0, 'O', {1, 1, 18, 1}), item(item_menu_item, 0, 'S', {1, 2, 18, 1}),
              item(item_menu_item | item_disabled, 0, 'Q', {1, 3, 18, 1})});
    push({k_right});
    EXPECT_EQ(dialog_modal(s.t), 0x4D00);
    push({k_down, k_left});
    EXPECT_EQ(dialog_modal(s.t), 0x4B00);
    push({k_end, k_enter}); // the last enabled item
    EXPECT_EQ(dialog_modal(s.t), 2);
    push({k_down, k_home, k_enter});
    EXPECT_EQ(dialog_modal(s.t), 1);
}

unsigned helped = 0, table_calls = 0;
int help_routine()
{
    helped++;
    return 0;
}
int table_handler()
{
    table_calls++;
    return state_end;
}

TEST_F(loop_test, f1_calls_the_help_routine_and_a_local_key_table_takes_other_keys)
{
    // An item whose data is a key table: F5 ends the dialog through its handler.
    sample s({10, 5, 40, 6},
             {item(item_push_button, 0, 'A', {2, 3, 8, 1}), item(item_mouse_only | item_key_table, 2, 0, {0, 0, 1, 1})},
             0, window_movable | window_help);
    dialog_object *d = dialog_load(s.t);
    ASSERT_NE(d, nullptr);
    const key_binding table[] = {
        {0x4000, far_routine_of(table_handler)}, {0x3F00, far_routine_of(table_handler)}, {0, 0}};
    std::memcpy(item_data(dialog_items(*d)[1], sizeof table), table, sizeof table);
    helped = table_calls = 0;
    set_help_handler(help_routine);
    push({0x3B00, 0x3C00, 0x3F00});
    EXPECT_EQ(dialog_event_loop(d), 1); // ended with the current item
    EXPECT_EQ(helped, 1u);
    EXPECT_EQ(table_calls, 1u);
    set_help_handler(nullptr);
    dialog_close(d);
    // Without the help flag F1 does nothing.
    sample plain = buttons();
    helped = 0;
    set_help_handler(help_routine);
    push({0x3B00, k_enter});
    EXPECT_EQ(dialog_modal(plain.t), 1);
    EXPECT_EQ(helped, 0u);
    set_help_handler(nullptr);
}

TEST_F(loop_test, a_menu_item_shows_its_help_text_on_the_bottom_row)
{
    sample s({5, 1, 20, 4}, {item(item_menu_item, 2, 'O', {1, 1, 18, 1}), item(item_menu_item, 0, 'S', {1, 2, 18, 1})});
    dialog_object *d = dialog_load(s.t);
    ASSERT_NE(d, nullptr);
    std::strcpy(item_text(dialog_items(*d)[0]), "Opens a file");
    push({k_esc});
    EXPECT_EQ(dialog_event_loop(d), 0);
    std::string bottom;
    for (unsigned x = 20; x < 32; x++) bottom += char(screen_get_char(x, 24));
    EXPECT_EQ(bottom, "Opens a file");
    EXPECT_EQ(screen_get_attribute(20, 24), colour(3, 12));
    EXPECT_EQ(screen_get_attribute(79, 24), colour(3, 12));
    dialog_close(d);
}

TEST_F(loop_test, an_edit_field_whose_item_takes_control_characters)
{
    sample s({5, 3, 40, 5},
             {item(item_edit_field | item_edit_options, 2, 'N', {2, 1, 20, 1}),
              item(item_push_button, 0, 'O', {2, 3, 6, 1})});
    dialog_object *d = dialog_load(s.t);
    ASSERT_NE(d, nullptr);
    dialog_item &field = dialog_items(*d)[0];
    push({0x1E61, 0x1E01, 0x3062, k_tab, k_enter}); // a, Ctrl-A, b
    EXPECT_EQ(dialog_event_loop(d), 2);
    EXPECT_STREQ(item_text(field),
                 "a\x01"
                 "b");
    dialog_close(d);
    // Without the option, Ctrl-A leaves the field (and nothing takes it): the
    // field is edited afresh, from its start.
    sample t({5, 3, 40, 5},
             {item(item_edit_field, 2, 'N', {2, 1, 20, 1}), item(item_push_button, 0, 'O', {2, 3, 6, 1})});
    d = dialog_load(t.t);
    ASSERT_NE(d, nullptr);
    push({0x1E61, 0x1E01, 0x3062, k_tab, k_enter});
    EXPECT_EQ(dialog_event_loop(d), 2);
    EXPECT_STREQ(item_text(dialog_items(*d)[0]), "ba");
    dialog_close(d);
}

dialog_object *seen_inside = nullptr, *seen_after = nullptr;
sample *inner_dialog = nullptr;

int open_inner()
{
    seen_inside = current_dialog;
    dialog_modal(inner_dialog->t);
    seen_after = current_dialog;
    return state_go_on;
}

TEST_F(loop_test, an_item_procedure_runs_a_dialog_of_its_own)
{
    sample inner = buttons();
    inner_dialog = &inner;
    sample outer({2, 2, 30, 5},
                 {item(item_push_button | item_procedure_on_choice, 0, 'M', {2, 2, 8, 1}),
                  item(item_push_button, 0, 'D', {14, 2, 8, 1})});
    dialog_object *d = dialog_load(outer.t);
    ASSERT_NE(d, nullptr);
    item_set_procedure(dialog_items(*d)[0], open_inner);
    const std::vector<bios::cell> before = screen_now();
    // Enter opens the inner dialog, which Esc closes; then the outer one goes on.
    push({k_enter, k_esc, k_tab, k_enter});
    EXPECT_EQ(dialog_event_loop(d), 2);
    EXPECT_EQ(seen_inside, d);
    EXPECT_EQ(seen_after, d);
    EXPECT_EQ(dialog_last_key, k_enter);
    dialog_close(d);
    const std::vector<bios::cell> after = screen_now();
    ASSERT_EQ(after.size(), before.size());
    size_t differ = 0;
    for (size_t i = 0; i < after.size(); i++) differ += !(after[i] == before[i]);
    EXPECT_EQ(differ, 0u); // both dialogs gone, the screen as it was
}

} // namespace
