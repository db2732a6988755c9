// The file chooser ("Open", or "Save" in save mode): a name or mask and a
// directory to type, and the directory's entries in 13 list cells.
#include <cstring>

#include "box_dialog.h"
#include "boxes.h"
#include "dialog_loop.h"
#include "file_list.h"
#include "setup_block.h"
#include "startup.h"
#include "templates.h"

namespace {

constexpr unsigned chooser_capacity = 5000, list_cells = 13, mask_bytes = 32, cell_columns = 28;

// One call's state: the list with its private buffers, the dialog and its list object.
struct chooser_state {
    file_list list;
    uint16_t flags;
    char mask[mask_bytes];
    char archive[full_path_bytes], archive_dir[full_path_bytes], path[full_path_bytes];
    char extension[16]; // the mask's text after its first character, added to a name without one
    dialog_object *dialog;
    list_object cells;
    int mode;
} chooser;

char chosen_path[full_path_bytes]; // the result outlives the call

bool has_wildcards(const char *s) { return std::strpbrk(s, "*?") != nullptr; }

dialog_item &item(unsigned k) { return dialog_items(*chooser.dialog)[k]; }
char *field_text(unsigned k) { return item_text(item(k)); }

void set_field(unsigned k, const char *text)
{
    char *f = field_text(k);
    if (!f) return;
    std::strncpy(f, text, 16u * item(k).size - 1);
    f[16u * item(k).size - 1] = 0;
    dialog_paint_item(chooser.dialog, item(k));
}

// Each cell shows the entry top + k: directories in foreground 8, files in
// 9; cells past the last entry are disabled.
int refill_cells()
{
    dialog_object *d = chooser.dialog;
    const bool on_screen = d->flags & window_visible;
    const cell_buffer b = on_screen ? screen_buffer() : dialog_cells(d);
    const unsigned dx = on_screen ? d->rect.x : 0u, dy = on_screen ? d->rect.y : 0u;
    list_object &l = chooser.cells;
    l.total = chooser.list.count;
    l.used = 0;
    for (unsigned k = 0; k < list_cells; k++) {
        dialog_item &it = item(open_cell0 + k);
        uint16_t flags = 0;
        const mem::far_ptr e = list_entry_at(chooser.list, int(l.top + k), &flags);
        if (!is_null(e)) {
            const uint32_t name = mem::linear(e) + file_entry_header;
            it.data = mem::make_far(uint16_t(name >> 4), uint16_t(name & 15));
            it.flags &= uint16_t(~item_disabled);
            l.used = uint16_t(k + 1);
        } else {
            it.data = {};
            it.flags |= item_disabled;
        }
        dialog_paint_item(d, it);
        const uint8_t fg = setup->palette.foreground[(flags & entry_directory) ? 8 : 9];
        cells_set_foreground(b, dx + it.rect.x, dy + it.rect.y, cell_columns, fg);
    }
    if (l.current >= l.used && l.used) l.current = uint16_t(l.used - 1);
    return state_changed;
}

void read_directory()
{
    list_read_directory(chooser.list);
    list_sort(chooser.list);
    chooser.cells.top = 0;
    chooser.cells.current = 0;
    refill_cells();
}

// The cell of entry index made the current item, scrolling when needed.
void select_entry(int index)
{
    list_object &l = chooser.cells;
    if (index < 0) index = 0;
    if (unsigned(index) >= l.top + list_cells) {
        l.top = uint16_t(index - (list_cells - 1));
        refill_cells();
    }
    l.current = uint16_t(index - l.top);
    chooser.dialog->current = uint8_t(open_cell0 + l.current);
}

// Enter in the name field: a mask re-reads the directory; a name that
// exists (open mode) or any name (save mode) ends the dialog.
int name_entered()
{
    const char *name = field_text(open_name);
    if (!name || !*name) return state_go_on;
    const bool wild = has_wildcards(name);
    if (!(chooser.mode & chooser_open) && !wild) return state_end;
    if (!(chooser.mode & chooser_open) && (chooser.mode & chooser_add_extension)) return state_go_on;
    if (std::strlen(name) >= mask_bytes) {
        // Too long for the mask: looked up as it is.
        if (wild) {
            kr_errno = e_nametoolong;
            error_box_errno(nullptr, "%s\n\n%s", name);
            return state_repaint;
        }
        return list_find(name, chooser.list) >= 0 ? state_end : state_go_on;
    }
    std::memcpy(chooser.mask, name, std::strlen(name) + 1);
    read_directory();
    if (!wild && list_find(name, chooser.list) >= 0) return state_end;
    chooser.dialog->current = open_name;
    return state_changed;
}

// Enter in the directory field: the directory typed is read.
int directory_entered()
{
    const char *dir = field_text(open_directory);
    if (!dir) return state_go_on;
    std::strncpy(chooser.path, dir, sizeof chooser.path - 1);
    chooser.path[sizeof chooser.path - 1] = 0;
    read_directory();
    return state_changed;
}

// A chosen line: ".." goes up and selects the directory left, a directory
// is entered, a file's name goes into the name field as if typed.
int line_chosen()
{
    uint16_t flags = 0;
    const mem::far_ptr e = list_entry_at(chooser.list, int(chooser.cells.top + chooser.cells.current), &flags);
    const file_entry *entry = entry_view(e);
    if (!entry) return state_go_on;
    char name[full_path_bytes];
    std::strncpy(name, entry->name, sizeof name - 1);
    name[sizeof name - 1] = 0;
    if (std::strcmp(name, "..") == 0) {
        char left[full_path_bytes];
        std::strncpy(left, path_file_name(chooser.path), sizeof left - 1);
        left[sizeof left - 1] = 0;
        path_strip_name(chooser.path);
        read_directory();
        select_entry(list_find(left, chooser.list));
    } else if (flags & entry_directory) {
        if (!path_join(chooser.path, sizeof chooser.path, nullptr, name)) {
            error_box_errno(nullptr, "%s\n\n%s", name);
            return state_repaint;
        }
        read_directory();
        chooser.dialog->current = open_cell0;
    } else {
        set_field(open_name, name);
        chooser.dialog->current = open_name;
        return name_entered();
    }
    set_field(open_directory, chooser.path);
    return state_changed;
}

// The directory joined with the name (and the mask's extension when asked
// for); null with an error box when the path would not fit.
const char *result_path()
{
    const char *name = field_text(open_name);
    if (!name || !*name) return nullptr;
    if (!path_join(chosen_path, sizeof chosen_path, chooser.path, name)) {
        error_box_errno(nullptr, "%s\n\n%s", name);
        return nullptr;
    }
    if ((chooser.mode & chooser_add_extension) && !std::strchr(path_file_name(chosen_path), '.')
        && chooser.extension[0]) {
        const size_t n = std::strlen(chosen_path), ext = std::strlen(chooser.extension);
        if (n + ext >= sizeof chosen_path) {
            kr_errno = e_nametoolong;
            error_box_errno(nullptr, "%s\n\n%s", chosen_path);
            return nullptr;
        }
        std::memcpy(chosen_path + n, chooser.extension, ext + 1);
    }
    return chosen_path;
}

} // namespace

const char *file_chooser(int mode, const char *mask, const char *directory)
{
    chooser = chooser_state{};
    chooser.mode = mode;
    file_list &list = chooser.list;
    list.capacity = chooser_capacity;
    list.flags = &chooser.flags;
    list.mask = chooser.mask;
    list.archive = chooser.archive;
    list.archive_dir = chooser.archive_dir;
    list.path = chooser.path;
    if (long_names_active) chooser.flags |= path_long_names;
    std::strncpy(chooser.path, directory ? directory : "", sizeof chooser.path - 1);
    std::strncpy(chooser.mask, mask && std::strlen(mask) < mask_bytes ? mask : "*.*", mask_bytes - 1);
    if (!list_alloc(list)) return nullptr;
    dialog_object *d = dialog_load(tpl_open);
    if (!d) {
        list_free(list);
        return nullptr;
    }
    chooser.dialog = d;
    if (!(mode & chooser_open)) {
        window_puts("Save", dialog_cells(d), 21, 0, 4);
    }
    if (mask && *mask && std::strlen(mask + 1) < sizeof chooser.extension)
        std::memcpy(chooser.extension, mask + 1, std::strlen(mask + 1) + 1);
    set_field(open_name, chooser.mask);
    set_field(open_directory, chooser.path);
    item(open_name).flags |= item_procedure_on_choice;
    item_set_procedure(item(open_name), name_entered);
    item(open_directory).flags |= item_procedure_on_choice;
    item_set_procedure(item(open_directory), directory_entered);
    for (unsigned k = 0; k < list_cells; k++) {
        item(open_cell0 + k).flags |= item_procedure_on_choice;
        item_set_procedure(item(open_cell0 + k), line_chosen);
    }
    list_object &l = chooser.cells;
    l.first = open_cell0;
    l.cells = list_cells;
    l.refill = far_routine_of(refill_cells);
    read_directory();

    const int result = dialog_modal_list(&l, d);
    const char *path = result == open_name + 1 || result == open_ok + 1 ? result_path() : nullptr;
    dialog_close(d);
    list_free(list);
    return path;
}
