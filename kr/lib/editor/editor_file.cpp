// Loading a file into an editor's line store and saving it back. A save
// writes a temporary file beside the file and puts it in the file's place
// only once every byte of it is written and the file is closed, so a
// failing save leaves the file as it was.
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "editor.h"
#include "stream.h"
#include "talmora/dos.h"

namespace {

constexpr uint16_t read_only = 0;

void error(const char *text) { reports.error_box(nullptr, text); }

// The temporary name: the file's with ".$$$"; a file named so itself gets
// ".$$1" (and on), since its own name would be deleted after the write.
bool temporary_name(const char *path, char *out, size_t room)
{
    std::strncpy(out, path, room - 1);
    out[room - 1] = 0;
    if (!path_set_extension(out, room, ".$$$")) return false;
    for (char digit = '1'; std::strcmp(out, path) == 0 || path_kind(out) == 2; digit++) {
        if (digit > '9') return false;
        char ext[] = ".$$0";
        ext[3] = digit;
        if (!path_set_extension(out, room, ext)) return false;
    }
    return true;
}

int output_putc(uint8_t c) { return stream_putc(c); }

} // namespace

uint32_t file_stamp(const char *path)
{
    const int h = file_open(path, read_only, 0, dos::action_open);
    if (h < 0) return 0;
    file_time t{};
    const int r = file_get_time(h, t);
    file_close(h);
    return r < 0 ? 0 : uint32_t(t.date) << 16 | t.time;
}

int editor_load(edit_object &o)
{
    o.flags &= uint16_t(~edit_cr_seen);
    const bool tabs = (o.flags & edit_use_tabs) != 0;
    const char fill = tabs ? edit_tab : ' ', filler = tabs ? edit_filler : ' ';
    o.file_stamp = file_stamp(o.file_name);
    if (!o.file_stamp) o.flags |= edit_modified;
    const unsigned tab = edit_tab_size();

    INPUT.size = 0; // the shared text buffer
    if (stream_open(o.file_name, 0) <= 0) return -1;
    o.file_size = uint32_t(file_seek(INPUT.handle, 0, 2));
    file_seek(INPUT.handle, 0, 0);

    edit_object *const saved = current_edit;
    current_edit = &o;
    const unsigned last_column = o.line_size - 1u; // the NUL's place
    unsigned line = 0, column = 0;
    bool cr = false, told_long = false;
    int result = 0, pending = -1;
    char *slot = edit_line_address(0);
    if (!slot) result = -1;
    auto next_line = [&]() -> bool {
        slot[column] = 0;
        if (line + 1u >= o.capacity) {
            error("File too big, no more memory");
            return false;
        }
        line++;
        column = 0;
        slot = edit_line_address(line);
        if (!slot) {
            error("Not enough space");
            return false;
        }
        return true;
    };
    while (result == 0) {
        const int c = pending >= 0 ? pending : stream_getc();
        pending = -1;
        if (c < 0) break;
        if (c == '\r') {
            cr = true;
            continue;
        }
        if (c == 0 || c == '\n') {
            if (!next_line()) result = -1;
            continue;
        }
        const unsigned width = c == '\t' ? tab - column % tab : 1u;
        if (column + width > last_column) {
            // The line is split here and the byte starts the next one: nothing is lost.
            if (!told_long && !(o.flags & edit_modified)) {
                o.flags |= edit_modified;
                error("Line too long, was truncated");
            }
            told_long = true;
            pending = c;
            if (!next_line()) result = -1;
            continue;
        }
        if (c == '\t') {
            if (!tabs) o.flags |= edit_modified;
            slot[column++] = fill;
            while (column % tab) slot[column++] = filler;
        } else {
            slot[column++] = char(c);
        }
    }
    if (slot && result == 0) slot[column] = 0;
    if (INPUT.flags & stream_error) result = -1;
    stream_close(INPUT);
    current_edit = saved;
    if (result) return -1;
    o.line_count = uint16_t(line + 1u);
    o.flags = uint16_t(cr ? o.flags | edit_crlf : o.flags & ~edit_crlf);
    o.flags &= uint16_t(~edit_cr_seen);
    return 0;
}

int editor_save(edit_object &o)
{
    char temp[full_path_bytes];
    if (!temporary_name(o.file_name, temp, sizeof temp)) {
        set_error(e_nametoolong);
        return error_open_file(o.file_name);
    }
    const int h = file_open(temp, 1, 0, dos::action_create | dos::action_truncate);
    if (h < 0) return error_open_file(temp);
    OUTPUT.handle = int16_t(h);
    if (!stream_init(OUTPUT, 4096)) {
        stream_close_delete(temp);
        error("Not enough space");
        return -1;
    }
    edit_object *const saved = current_edit;
    current_edit = &o;
    const edit_putc_routine saved_putc = edit_output_putc;
    edit_output_putc = output_putc;
    bool written = edit_write_range(0, 0, o.line_count ? o.line_count - 1u : 0, 0xFFFF);
    edit_output_putc = saved_putc;
    current_edit = saved;
    // The last bytes and the close count as much as every write before them.
    if (written) written = stream_flush() && !(OUTPUT.flags & stream_error);
    const int handle = OUTPUT.handle;
    OUTPUT.handle = -1;
    stream_free_buffer(OUTPUT);
    if (file_close(handle) < 0) written = false;
    if (!written) {
        const uint16_t why = kr_errno;
        file_delete(temp);
        kr_errno = why ? why : uint16_t(e_nospc);
        return error_open_file(o.file_name);
    }
    if (o.flags & edit_backup) {
        char backup[full_path_bytes];
        std::strncpy(backup, o.file_name, sizeof backup - 1);
        backup[sizeof backup - 1] = 0;
        if (path_set_extension(backup, sizeof backup, ".bak") && std::strcmp(backup, o.file_name) != 0) {
            file_delete(backup);
            file_rename(o.file_name, backup);
        }
    }
    file_delete(o.file_name);
    if (file_rename(temp, o.file_name) < 0) {
        // The text is in the temporary file: it stays there, and the user is told.
        return error_open_file(o.file_name);
    }
    o.flags &= uint16_t(~edit_modified);
    o.file_stamp = file_stamp(o.file_name);
    return 0;
}
