// Editor objects: made in the near heap with their store and name, linked
// in the list of open editors (null-ended both ways), and closed again.
#include <cstring>
#include <new>

#include "dialog.h"
#include "dos_layer.h"
#include "editor.h"
#include "ems.h"
#include "screen.h"
#include "setup_block.h"
#include "style.h"

// Builds, links and destroys editor objects. editor_open_file takes an object through name, store,
// style and loading, and links it at the end of the list only after all of these succeed; a
// failure once the object exists goes through free_object. editor_close runs the other way: save
// if wanted, unlink, free. The list has no head pointer of its own: editor_ring_ends walks to both
// ends from current_editor, which therefore has to name a linked object as long as one is open.
edit_object *current_editor = nullptr;

namespace {

constexpr unsigned name_bytes = 256;
constexpr uint16_t editor_cursor_shape = 0x0607;

void not_enough_space() { reports.error_box(nullptr, "Not enough space"); }

// At most one editor lives in far memory: its block is a quarter of the memory there is.
bool far_editor_open()
{
    edit_object *first = nullptr, *last = nullptr;
    editor_ring_ends(&first, &last);
    for (edit_object *e = first; e; e = e->next)
        if ((e->flags & edit_store_allocated) && !(e->flags & edit_store_ems)) return true;
    return false;
}

// Also takes half-built objects, so the name may still be null. The object was made by placement
// new in heap memory, so its destructor is called by hand before the memory goes back.
void free_object(edit_object *o)
{
    store_free(*o);
    if (o->file_name) far_free(far_of(o->file_name));
    style_free(*o);
    o->~edit_object();
    heap_free(o);
}

} // namespace

void editor_ring_ends(edit_object **first, edit_object **last)
{
    edit_object *f = nullptr, *l = nullptr;
    if (current_editor && (current_editor->flags & edit_linked)) {
        for (f = current_editor; f->previous; f = f->previous) {}
        for (l = current_editor; l->next; l = l->next) {}
    }
    if (first) *first = f;
    if (last) *last = l;
}

unsigned editor_count()
{
    edit_object *first = nullptr;
    editor_ring_ends(&first, nullptr);
    unsigned n = 0;
    for (edit_object *e = first; e; e = e->next) n++;
    return n;
}

edit_object *editor_open_file(const char *path)
{
    void *room = heap_alloc(sizeof(edit_object));
    if (!room) {
        not_enough_space();
        return nullptr;
    }
    edit_object *o = new (room) edit_object{};
    o->attribute = o->highlight_attribute = uint8_t(setup->palette.background[13] | setup->palette.background[15]);
    o->fill = o->highlight_fill = ' ';
    o->cursor.shape = editor_cursor_shape;
    o->columns = console_state.columns;
    o->rows = uint16_t(console_state.last_row + 1u);
    // Setup supplies the options; the bits that describe this object's own store, link and changes
    // start cleared whatever setup holds.
    o->flags = uint16_t(setup->editor_options & ~(edit_store_allocated | edit_store_ems | edit_linked | edit_modified));
    if (o->flags & edit_use_menus) {
        o->y = 1;
        o->cursor.position = uint16_t(o->cursor.position + 0x100);
        o->rows--;
    }
    // Exponents 0 to 3 give lines of 128, 256, 512 or 1024 bytes; the mask keeps any other setup
    // value in that range.
    o->line_size = uint16_t(128u << (setup->editor_slot_exponent & 3u));
    o->ems_handle = ems_no_handle;
    o->line_count = 1;
    const mem::far_ptr name = far_malloc(name_bytes);
    o->file_name = is_null(name) ? nullptr : reinterpret_cast<char *>(mem::at(name, name_bytes));
    if (!o->file_name || store_alloc(*o, !far_editor_open()) < 0) {
        not_enough_space();
        free_object(o);
        return nullptr;
    }
    std::strcpy(o->file_name, "NONAME.ASM");
    std::strncpy(o->file_name, path, name_bytes - 1);
    o->file_name[name_bytes - 1] = 0;
    // style_load takes no object, so the new one is made current_edit for the call, and the former
    // one is put back before the result is looked at.
    edit_object *const saved = current_edit;
    current_edit = o;
    const int styled = style_load();
    current_edit = saved;
    if (styled < 0) {
        not_enough_space();
        free_object(o);
        return nullptr;
    }
    if (store_clear(*o) < 0 || editor_load(*o) < 0) {
        free_object(o);
        return nullptr;
    }
    edit_object *last = nullptr;
    editor_ring_ends(nullptr, &last);
    o->flags |= edit_linked;
    o->previous = last;
    if (last) last->next = o;
    current_editor = o;
    return o;
}

screen_window *editor_window(edit_object &o) { return (o.flags & edit_store_allocated) ? &o.window : nullptr; }

// Returns -1 with the editor still open and linked, or 0 with o freed, after which a caller must
// not read it. Any answer but 1 to the save question drops the changes.
int editor_close(edit_object &o)
{
    // A text whose save failed is kept: closing now would lose it.
    if ((o.flags & edit_modified) && editor_save_question(o.file_name) == 1 && editor_save(o) < 0) return -1;
    editor_close_window(o);
    edit_object *const next = o.next, *const previous = o.previous;
    if (next) next->previous = previous;
    if (previous) previous->next = next;
    if (current_editor == &o) current_editor = next ? next : previous;
    if (current_edit == &o) current_edit = current_editor;
    o.next = o.previous = nullptr;
    o.flags &= uint16_t(~edit_linked);
    free_object(&o);
    return 0;
}

void editor_close_all()
{
    while (current_editor && (current_editor->flags & edit_linked)) editor_close(*current_editor);
    current_editor = nullptr;
}
