// Reading an archive's directory: the end record found backwards from the
// end, the central records walked inside the directory it names, and one
// level of the tree made into file-list entries.
#include <cstring>
#include <string>
#include <unordered_map>

#include "dos_layer.h"
#include "stream.h"
#include "zip.h"
#include "zip_internal.h"
#include "zip_names.h"

namespace {

// INPUT's buffer for reading a directory: large, or small when memory is short.
constexpr uint16_t directory_buffer = 64000, directory_buffer_small = 8192;

// The end record at position: 0 when usable, else as zip_check_end_record.
int try_end_record(uint32_t position)
{
    if (!input_seek(int32_t(position), 0) || !zip_read_input(&zip_end, sizeof zip_end)) return -1;
    return zip_check_end_record(zip_end, position);
}

} // namespace

bool zip_read_input(void *out, unsigned n)
{
    auto *to = static_cast<uint8_t *>(out);
    while (n) {
        // In pieces the buffer can hold.
        const unsigned piece = n < 4096u ? n : 4096u;
        const uint8_t *data = nullptr;
        if (stream_need(piece, &data) < piece) return false;
        std::memcpy(to, data, piece);
        INPUT.index = uint16_t(INPUT.index + piece);
        to += piece;
        n -= piece;
    }
    return true;
}

bool zip_skip_input(uint32_t position, uint32_t n)
{
    const unsigned left = unsigned(INPUT.count - INPUT.index);
    if (n <= left) {
        INPUT.index = uint16_t(INPUT.index + n);
        return true;
    }
    return input_seek(int32_t(position + n), 0) != 0;
}

const char *const wide_archive_text = "Archives with 64-bit sizes are not supported";

int zip_find_end_record(uint32_t *found)
{
    const int64_t size = file_seek(INPUT.handle, 0, 2);
    if (size < int64_t(sizeof(zip_end_record)) || size > int64_t(0xFFFFFFFF)) return -1;
    zip_archive_size = uint32_t(size);
    // The end record holds at most a 65,535-byte comment behind it, so it
    // starts in the last 65,557 bytes; a signature earlier is not one.
    const uint32_t last = zip_archive_size - uint32_t(sizeof(zip_end_record));
    const uint32_t lowest = zip_archive_size > zip_end_search_span ? zip_archive_size - zip_end_search_span : 0;
    uint32_t position = last + 4, window = 0;
    unsigned held = 0;
    if (!input_seek(int32_t(position), 0)) return -1;
    while (position > lowest) {
        const int c = stream_getc_back();
        if (c < 0) break;
        --position;
        window = window << 8 | unsigned(c);
        if (++held < 4 || window != zip_end_signature) continue;
        const int checked = try_end_record(position);
        if (checked == 0) {
            if (found) *found = position;
            return 0;
        }
        if (checked == -2) return -2; // the 64-bit extension: not an archive this code can read
        // A signature inside the comment or the data: search on before it.
        position += 3;
        if (!input_seek(int32_t(position), 0)) return -1;
        held = 0;
    }
    return -1;
}

int zip_open_end_record(const char *directory, const char *archive, uint32_t *found)
{
    if (zip_set_archive_path(directory, archive) < 0) return -1;
    const int h = open_in_directory(directory, archive);
    if (h < 0) return -1;
    INPUT.handle = int16_t(h);
    const int r = zip_find_end_record(found);
    if (r < 0) {
        if (r == -2) zip_dialogs.error_box("Error in archive", wide_archive_text);
        stream_close(INPUT);
        return -1;
    }
    return h;
}

int zip_next_entry(uint32_t &position, uint32_t end, size_t *name_length)
{
    if (position > end || end - position < sizeof(zip_central_record)) return 0;
    if (!zip_read_input(&zip_central, sizeof zip_central) || zip_central.signature != zip_central_signature) return 0;
    const uint32_t variable = uint32_t(zip_central.name_length) + zip_central.extra_length + zip_central.comment_length;
    if (variable > end - position - sizeof(zip_central_record)) return 0;
    position += sizeof(zip_central_record);
    const unsigned n = zip_central.name_length;
    const unsigned kept = n < sizeof zip_name_buffer ? n : unsigned(sizeof zip_name_buffer - 1);
    if (!zip_read_input(zip_name_buffer, kept)) return 0;
    zip_name_buffer[kept] = 0;
    if (name_length) *name_length = n;
    if (!zip_skip_input(position + kept, variable - kept)) return 0;
    position += variable;
    return 1;
}

namespace {

// The entry of a member (or of an implied directory, size 0) of this level.
mem::far_ptr zip_make_entry(uint16_t flags, uint32_t size, const char *name)
{
    mem::far_ptr e = archive_entry_new(flags, size, zip_central.time, zip_central.date, name);
    if (archive_member_fields *f = member_fields(e)) {
        f->local_offset = zip_central.local_offset;
        f->compressed_size = zip_central.compressed_size;
        f->crc32 = zip_central.crc32;
    }
    return e;
}

// Adds a made entry; false when the list is full or memory ran out.
bool add_entry(file_list &list, mem::far_ptr e)
{
    if (is_null(e)) return false;
    if (!list_append(list, e)) {
        far_free(e);
        return false;
    }
    return true;
}

// The names of a level's entries, letters A-Z folded, with their index:
// list_find's answer without a walk over the list for every record.
using level_names = std::unordered_map<std::string, int>;

std::string folded(const char *name)
{
    std::string s = name;
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    return s;
}

// Adds a made entry under its name.
bool add_named(file_list &list, level_names &names, std::string &&key, mem::far_ptr e)
{
    if (!add_entry(list, e)) return false;
    names.emplace(std::move(key), int(list.count) - 1);
    return true;
}

// One central record's place in the level: false ends the listing.
bool list_record(file_list &list, level_names &names, const char *subdir, const char *mask)
{
    size_t n = std::strlen(zip_name_buffer);
    const bool directory = n && zip_name_buffer[n - 1] == '/';
    if (directory) zip_name_buffer[--n] = 0;
    const char *component = nullptr;
    size_t length = 0;
    const zip_level_kind kind = zip_classify_name(zip_name_buffer, subdir, component, length);
    if (kind == zip_level_none) return true;
    char name[zip_path_bytes];
    std::memcpy(name, component, length);
    name[length] = 0;
    const uint16_t member = zip_member_flags(zip_central, directory);
    const uint16_t dos_flags = uint16_t((zip_central.external_attributes & attr_dos_mask) | member);
    std::string key = folded(name);
    const auto found = names.find(key);
    const int existing = found == names.end() ? -1 : found->second;
    if (kind == zip_level_implied) {
        if (existing >= 0) return true;
        const bool dos_directory = zip_made_on_dos(zip_central) && (zip_central.external_attributes & attr_directory);
        return add_named(list, names, std::move(key),
                         zip_make_entry(dos_directory ? dos_flags : uint16_t(member | attr_directory), 0, name));
    }
    if (existing >= 0) {
        // An implied directory met earlier takes the record's date and, from
        // DOS, its attributes.
        file_entry *e = entry_view(list_entry_at(list, existing));
        if (!e) return true;
        e->time = zip_central.time;
        e->date = zip_central.date;
        if (zip_made_on_dos(zip_central)) e->flags = dos_flags;
        return true;
    }
    if (!directory && !wildcard_match(name, mask)) return true;
    return add_named(list, names, std::move(key), zip_make_entry(dos_flags, zip_central.size, name));
}

} // namespace

int zip_read_directory(file_list &list)
{
    list_clear(list);
    if (!stream_init(INPUT, directory_buffer) && !stream_init(INPUT, directory_buffer_small)) return -2;
    uint32_t found = 0;
    if (zip_open_end_record(list.path, list.archive, &found) < 0) {
        stream_free_buffer(INPUT);
        return -2;
    }
    int result = -2;
    if (add_entry(list, make_updir_entry(zip_member))) {
        const char *mask = list.mask && list.mask[0] ? list.mask : "*.*";
        const char *subdir = list.archive_dir ? list.archive_dir : "";
        uint32_t position = zip_end.central_offset;
        const uint32_t end = zip_end.central_offset + zip_end.central_size;
        bool wide = false;
        level_names names;
        if (input_seek(int32_t(position), 0)) {
            while (zip_next_entry(position, end)) {
                if (zip_central_is_wide(zip_central)) {
                    wide = true;
                    break;
                }
                if (!list_record(list, names, subdir, mask)) break;
            }
        }
        if (wide) {
            list_clear(list);
            zip_dialogs.error_box("Error in archive", wide_archive_text);
        } else {
            result = list.count;
        }
    }
    stream_close(INPUT);
    return result;
}
