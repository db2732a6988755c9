// Items painted by their type, running and closing dialogs, positions kept
// in the template, memory shortage, and the help routine's stack.
#include <cstring>

#include "dialog_fixture.h"
#include "input.h"
#include "keyboard.h"
#include "templates.h"

namespace {

// Takes dialogs from template to close: the bytes made by painted are loaded into a record, its
// items painted, the window shown, moved, run and closed, and the results read back from the cell
// buffer, the screen and the template. Keys are queued before the call that reads them, because
// the dialog loop runs inside that call. Tests that replace global state, such as the memory
// hooks, the reports or the help handler, restore or clear it at their end. The last tests
// exercise the help stack, item routines, image unpacking and window_hit without loading a dialog.
std::vector<uint8_t> item(uint16_t flags, uint8_t size, window_rect r)
{
    return {uint8_t(flags), uint8_t(flags >> 8), size, 0, r.x, r.y, r.cols, r.rows};
}

// 20 x 8, plain attributes 70h with button faces in 30h (foreground 0) and
// one grey face (38h); characters '.'.
test_template painted()
{
    // The member t points into the object's own bytes, so a plain copy would still refer to the
    // first object's storage; returning the temporary directly builds it in the caller.
    return test_template(
        0, 0, {5, 4, 20, 8},
        {item(item_push_button, 0, {1, 0, 4, 1}), item(item_push_button | item_disabled, 0, {6, 0, 4, 1}),
         item(item_radio_button | item_selected, 0, {1, 1, 5, 1}), item(item_radio_button, 0, {1, 2, 5, 1}),
         item(item_check_box | item_ticked, 0, {1, 3, 5, 1}), item(item_list_cell, 1, {1, 4, 6, 1}),
         item(item_edit_field, 1, {1, 5, 6, 1}), item(item_menu_item | item_ticked, 0, {2, 6, 5, 1}),
         item(item_menu_item | item_selected, 0, {2, 7, 5, 1}), item(item_menu_item, 0, {12, 7, 5, 1})},
        {0xF0, 1, 0x30, 0x38, 0x30, 0x30, 0x30, 0x38, 0x30, 0x38, 0x38, 0xF0, 0, 0x70, 0xF0, 0, '.'});
}

TEST_F(dialog_test, each_item_type_paints_as_its_type_says)
{
    test_template tt = painted();
    dialog_object *d = dialog_load(tt.t);
    ASSERT_NE(d, nullptr);
    dialog_item *items = dialog_items(*d);
    // Item 5 has size 1, which gives it 16 bytes of data: room for the 14 characters copied below
    // and their terminator.
    ASSERT_FALSE(is_null(items[5].data));
    std::strcpy(item_text(items[5]), "list cell text");
    std::strcpy(item_text(items[6]), "ab");
    dialog_paint_items(d);
    // A view of the dialog's buffer, not a copy, so later reads through b see whatever the buffer
    // holds by then.
    const cell_buffer b{dialog_buffer(*d), 20, 8};
    EXPECT_TRUE(matches_golden("dialog/golden/painted_items.txt", dump_cells(b)));
    // The grey and black faces: the enabled button's 38h cells became 30h,
    // the disabled button's 30h cells 38h.
    EXPECT_EQ(b.cells[1].attr, 0x30);
    EXPECT_EQ(b.cells[2].attr, 0x30);
    EXPECT_EQ(b.cells[6].attr, 0x38);
    EXPECT_EQ(b.cells[7].attr, 0x38);
    // Radio buttons and check boxes carry their mark in the second column of the item: x is 1, so
    // it lands in column 2.
    EXPECT_EQ(b.cells[1 * 20 + 2].ch, 0x07);
    EXPECT_EQ(b.cells[2 * 20 + 2].ch, ' ');
    EXPECT_EQ(b.cells[3 * 20 + 2].ch, 'x');
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b.cells[4 * 20 + 1].ch), 1), "l");
    // The text "ab" takes columns 1 and 2 of the edit field; column 3 is the first one filled with
    // 0xFA.
    EXPECT_EQ(b.cells[5 * 20 + 3].ch, 0xFA);
    // A menu item's mark goes one column to the left of its rectangle: x is 2, the mark is in
    // column 1. An item without a mark leaves that cell alone, as column 11 shows below.
    EXPECT_EQ(b.cells[6 * 20 + 1].ch, 0xAF);
    EXPECT_EQ(b.cells[7 * 20 + 1].ch, 0x07);
    EXPECT_EQ(b.cells[7 * 20 + 11].ch, '.');
    // Shown, the items paint on the screen: a tick cleared there.
    ASSERT_EQ(window_show_record(*d), 1);
    items[4].flags &= uint16_t(~item_ticked);
    dialog_paint_item(d, items[4]);
    EXPECT_EQ(screen_get_char(5 + 2, 4 + 3), ' ');
    EXPECT_EQ(b.cells[3 * 20 + 2].ch, ('A' + (7 * 80 + 7) % 26)); // the buffer holds what lies below
    dialog_close(d);
}

TEST_F(dialog_test, a_moved_dialog_opens_again_where_it_was_left)
{
    const std::vector<bios::cell> before = screen_now();
    test_template tt = painted();
    dialog_object *d = dialog_load(tt.t);
    ASSERT_NE(d, nullptr);
    window_show_record(*d);
    // The move functions return the new rectangle, which must be stored in the record: from 5,4
    // one up and one right gives 6,3.
    d->rect = window_move_up(d->flags, dialog_buffer(*d), d->rect);
    d->rect = window_move_right(d->flags, dialog_buffer(*d), d->rect);
    push_key(key_esc);
    EXPECT_EQ(dialog_run(d, tt.t), 0); // cancelled
    console::keyboard_flush();
    dialog_close(d);
    EXPECT_EQ(screen_now(), before);
    // The position is now in the template bytes themselves, which is why the second load starts
    // from 6,3.
    EXPECT_EQ(template_rect(tt.t).x, 6);
    EXPECT_EQ(template_rect(tt.t).y, 3);
    d = dialog_load(tt.t);
    EXPECT_EQ(d->rect.x, 6);
    EXPECT_EQ(d->rect.y, 3);
    dialog_close(d);
}

TEST_F(dialog_test, a_position_kept_from_50_lines_comes_back_onto_25)
{
    test_template tt = painted();
    tt.bytes[7] = 40; // rows 40-47 of a 50-line screen
    dialog_object *d = dialog_load(tt.t);
    ASSERT_NE(d, nullptr);
    // Eight rows fit a 25-line screen from row 17 at the latest (25 - 8), so row 40 is pulled up
    // to 17 while the column stays.
    EXPECT_EQ(d->rect.y, 17);
    EXPECT_EQ(d->rect.x, 5);
    dialog_close(d);
}

TEST_F(dialog_test, reloading_the_image_puts_back_the_picture_and_repaints)
{
    test_template tt = painted();
    dialog_object *d = dialog_load(tt.t);
    ASSERT_NE(d, nullptr);
    window_show_record(*d);
    // Spoils the dialog's whole top row with 'A' in attribute 1Eh, so the reload has something to
    // repair.
    screen_fill(5, 4, 20, 0x1E41);
    // Changed only in the loaded item; the template still has it unselected, so the mark checked
    // below proves that a reload keeps the items' flags.
    dialog_items(*d)[3].flags |= item_selected;
    dialog_reload_image(d, tt.t);
    EXPECT_TRUE(d->flags & window_visible);
    // Column 12 of the top row lies outside both buttons, so it shows the template's plain
    // picture: '.' in 70h.
    EXPECT_EQ(screen_get_cell(5 + 12, 4), 0x702E);
    EXPECT_EQ(screen_get_char(5 + 2, 4 + 2), 0x07);
    dialog_close(d);
}

TEST_F(dialog_test, without_memory_nothing_opens_and_nothing_is_drawn)
{
    const window_memory_hooks host = window_memory;
    window_buffers_in_far_heap();
    std::vector<mem::far_ptr> taken;
    for (mem::far_ptr p; !is_null(p = far_malloc(4096));) taken.push_back(p);
    // After the 4096-byte requests fail, smaller gaps may remain; requests of 16 bytes use those
    // up too.
    for (mem::far_ptr p; !is_null(p = far_malloc(16));) taken.push_back(p);
    const std::vector<bios::cell> before = screen_now();
    test_template tt = painted();
    EXPECT_EQ(dialog_load(tt.t), nullptr);
    EXPECT_EQ(dialog_modal(tt.t), 0);
    screen_window w{};
    w.rect = {0, 0, 10, 3};
    EXPECT_EQ(window_open_record(w, 0x1F, "T"), 0);
    EXPECT_EQ(screen_now(), before);
    for (mem::far_ptr p : taken) far_free(p);
    // With memory back, the window's buffer is a far block.
    ASSERT_EQ(window_open_record(w, 0x1F, "T"), 1);
    EXPECT_FALSE(is_null(far_of(w.buffer)));
    // Closed while the far-heap hooks are still installed, since the buffer came from that heap;
    // the host's hooks return afterwards.
    window_close_record(w);
    window_memory = host;
}

TEST_F(dialog_test, a_short_template_is_refused_and_planes_stop_at_its_end)
{
    test_template tt = painted();
    dialog_template cut = tt.t;
    // The head takes 10 bytes and the ten items 8 each, so anything under 90 bytes cannot hold
    // them.
    cut.size = 20; // not even its items
    EXPECT_EQ(dialog_load(cut), nullptr);
    cut.size = uint16_t(10 + 8 * 10 + 3); // the attribute plane's first run only
    dialog_object *d = dialog_load(cut);
    // A template cut inside its planes still loads: 93 bytes leave the run F0 01 30, which sets
    // cell 0, and the other cells stay zero.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dialog_buffer(*d)[0].attr, 0x30);
    EXPECT_EQ(dialog_buffer(*d)[1].attr, 0x00);
    dialog_close(d);
}

TEST_F(dialog_test, a_missing_directory_is_made_only_when_ok_is_chosen)
{
    scratch_dir c{"kr-dnf"};
    setenv("TALMORA_DRIVES", ("C=" + c.root).c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    const std::vector<bios::cell> before = screen_now();
    const report_hooks saved = reports;
    dialog_reports_install();
    push_key(key_esc);
    EXPECT_EQ(make_directory_confirmed("C:\\NEWDIR"), 0);
    console::keyboard_flush();
    EXPECT_EQ(path_kind("C:\\NEWDIR"), 0);
    EXPECT_EQ(screen_now(), before);
    // Positions are kept in the template, which outlives the dialog, so a stray move here would
    // show in later openings.
    EXPECT_EQ(template_rect(tpl_directory_not_found).x, 24); // not moved
    reports = saved;
    unsetenv("TALMORA_DRIVES");
}

// The tests tell these two apart by address; their differing bodies keep a linker that folds
// identical functions from merging them.
int help_one() { return 1; }
int help_two() { return 2; }

TEST_F(dialog_test, the_help_stack_holds_nine_pushes_and_refuses_more)
{
    set_help_handler(help_one);
    EXPECT_EQ(help_handler, help_one);
    // Each push saves the handler it replaces, so the first one stores help_one and nine pops lead
    // back to it. A refused push changes neither the handler nor the depth.
    for (int i = 0; i < 9; i++) EXPECT_EQ(push_help_handler(help_two), 1);
    EXPECT_EQ(push_help_handler(help_one), 0); // a tenth
    EXPECT_EQ(help_handler, help_two);
    EXPECT_EQ(help_depth, 9u);
    for (int i = 0; i < 9; i++) EXPECT_EQ(pop_help_handler(), 1);
    EXPECT_EQ(help_handler, help_one);
    EXPECT_EQ(pop_help_handler(), 0); // at depth 0
    EXPECT_EQ(help_handler, help_one);
    EXPECT_EQ(help_depth, 0u);
    set_help_handler(nullptr);
}

TEST_F(dialog_test, routines_go_into_items_as_far_values_and_come_back)
{
    dialog_item it{};
    EXPECT_EQ(item_get_procedure(it), nullptr);
    item_set_procedure(it, help_two);
    EXPECT_NE(it.procedure, 0u);
    EXPECT_EQ(item_get_procedure(it), help_two);
    EXPECT_EQ(far_routine_of(help_two), it.procedure);
    EXPECT_NE(far_routine_of(help_one), it.procedure);
    // A value that belongs to no registered routine gives null instead of a wrong pointer.
    EXPECT_EQ(routine_at(it.procedure + 4000), nullptr);
}

TEST_F(dialog_test, colour_indexes_follow_the_palette_tables)
{
    // Background index 2 and foreground index 9 of a colour set of its own.
    block.palette.background[2] = 0x10;
    block.palette.foreground[9] = 0x0E;
    block.palette.background[1] = 0x40;
    block.palette.foreground[0] = 0x07;
    // The high four bits pick the background and the low four the foreground: 29h gives 10h | 0Eh
    // = 1Eh for three cells, 10h gives 40h | 07h = 47h for the fourth.
    const uint8_t image[] = {0xF0, 3, 0x29, 0x10, /* characters */ 'a', 'b', 0xF0, 0, 0xFA};
    bios::cell cells[5] = {};
    const size_t used = unpack_screen_image(cells, image, sizeof image, image_colour_indexes | 4);
    EXPECT_EQ(used, sizeof image);
    EXPECT_EQ(cells[0].attr, 0x1E);
    EXPECT_EQ(cells[2].attr, 0x1E);
    EXPECT_EQ(cells[3].attr, 0x47);
    EXPECT_EQ(cells[3].ch, 0xFA);
    EXPECT_EQ(cells[4].ch, 0); // only the count's cells
    // Without the bit the values are the attributes themselves.
    unpack_screen_image(cells, image, sizeof image, 4);
    EXPECT_EQ(cells[0].attr, 0x29);
}

TEST_F(dialog_test, a_hit_gives_the_row_inside_the_window)
{
    // The window covers columns 10 to 29 and rows 5 to 10. A hit counts rows from 1, so row 10
    // gives 10 - 5 + 1 = 6, and 0 is left to mean outside.
    struct {
        unsigned column, row, hit;
    } cases[] = {{10, 5, 1}, {29, 10, 6}, {30, 5, 0}, {9, 5, 0}, {10, 11, 0}, {10, 4, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(window_hit({10, 5, 20, 6}, c.column, c.row), c.hit) << c.column << "," << c.row;
}

} // namespace
