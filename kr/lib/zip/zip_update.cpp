// Adding files and directories: one addition at a time (replacing a member
// of the same name), or a batch in which the archive is copied once, the
// old central directory waits in a scratch file and the new members are
// appended behind the old local records.
#include <cstring>
#include <vector>

#include "codec.h"
#include "dos_layer.h"
#include "setup_block.h"
#include "stream.h"
#include "format.h"
#include "zip.h"
#include "zip_internal.h"
#include "talmora/dos.h"
#include "zip_rewrite.h"

namespace {

constexpr uint16_t source_buffer = deflate_input_size;
constexpr uint32_t largest_archive = 0xFFFFFFFF;

int central_temp = -1;
char central_temp_path[zip_path_bytes];

// The records of a new member from the source's fields.
void zip_init_records(uint16_t attributes, uint16_t time, uint16_t date)
{
    zip_local = zip_local_record{};
    zip_central = zip_central_record{};
    zip_local.signature = zip_local_signature;
    zip_central.signature = zip_central_signature;
    zip_local.version_needed = zip_central.version_needed = zip_version_written;
    zip_central.version_made_by = zip_version_written; // host 0: DOS
    zip_local.time = zip_central.time = time;
    zip_local.date = zip_central.date = date;
    zip_central.external_attributes = attributes & attr_dos_mask;
}

// The member name: for a directory the text given, for a file the given
// sub-directory joined with the source's name; "/" separators.
bool make_member_name(uint16_t attributes, char *name, size_t room)
{
    if (attributes & attr_directory) {
        if (std::strlen(zip_member_name) >= room) return false;
        std::strcpy(name, zip_member_name);
    } else {
        const char *file = path_file_name(zip_source_path);
        const size_t l = std::strlen(zip_member_name), n = std::strlen(file);
        if (l + 1 + n >= room) return false;
        std::memcpy(name, zip_member_name, l);
        size_t at = l;
        if (l && zip_member_name[l - 1] != '/' && zip_member_name[l - 1] != '\\') name[at++] = '/';
        std::memcpy(name + at, file, n + 1);
    }
    for (char *p = name; *p; p++)
        if (*p == '\\') *p = '/';
    return name[0] != 0;
}

// A write of all n bytes (a short one is a full disk).
bool write_all(int handle, const void *data, unsigned n) { return file_write(handle, data, n) == int(n); }

// Rewrites the local header of the member just written: in the output
// buffer while it is still there, else in the file.
int zip_patch_local_header(uint32_t offset)
{
    if (offset >= OUTPUT.total && offset - OUTPUT.total + sizeof zip_local <= OUTPUT.index) {
        std::memcpy(OUTPUT.buffer + (offset - OUTPUT.total), &zip_local, sizeof zip_local);
        return 0;
    }
    if (!stream_flush()) return -1;
    if (file_seek(OUTPUT.handle, int32_t(offset), 0) < 0) return -1;
    if (!write_all(OUTPUT.handle, &zip_local, sizeof zip_local)) return -1;
    return file_seek(OUTPUT.handle, 0, 2) < 0 ? -1 : 0;
}

// The source open as INPUT stored (tiny sources, or deflate level 0) or
// deflated into OUTPUT: true on success, the method set.
bool zip_store_or_deflate(uint32_t size)
{
    const int level = setup ? setup->deflate_level : 9;
    if (size < 2 || level == 0) {
        zip_local.method = zip_method_stored;
        // Up to the end of what the file holds now, whatever its listed size.
        return stream_copy_bytes(largest_archive) != 0;
    }
    codec_member = codec_member_record{};
    codec_member.uncompressed_size = size;
    if (!zip_deflate(level > 9 ? 9 : level)) return false;
    zip_local.method = codec_member.method;
    return true;
}

// Writes the new member (local header, name, data) behind what OUTPUT
// holds; the source is opened here: 1 written, 0 the source could not be
// opened, -1 failure.
int write_member(uint16_t attributes, const char *name, bool announce)
{
    const uint16_t n = uint16_t(std::strlen(name));
    zip_local.name_length = zip_central.name_length = n;
    const uint32_t offset = stream_tell_output();
    zip_central.local_offset = offset;
    if (attributes & attr_directory) {
        return stream_write(&zip_local, sizeof zip_local) && stream_write(name, n) ? 1 : -1;
    }
    // The file services give sizes in 32 bits; the search tells a larger file.
    find_data found{};
    const int search =
        lfn_find_first(zip_source_path, attr_read_only | attr_hidden | attr_system | attr_archive, found);
    if (search >= 0) {
        lfn_find_close(search);
        if (found.size_high) return set_error(e_fbig);
    }
    INPUT = stream_record{};
    INPUT.size = source_buffer;
    if (stream_open(zip_source_path, 0) <= 0) return 0;
    const int64_t real_size = file_seek(INPUT.handle, 0, 2);
    if (real_size < 0 || !input_seek(0, 0)) {
        // A size the file services cannot give in 32 bits is one too large.
        if (real_size < 0) set_error(e_fbig);
        stream_close(INPUT);
        return -1;
    }
    // Sizes and offsets are 32 bits wide: a file or an archive past them is refused.
    const uint64_t bound = uint64_t(offset) + sizeof zip_local + n + uint64_t(real_size) + uint64_t(real_size) / 8
        + 1024 + zip_end.central_size + uint64_t(zip_end.total_entries + 1) * (46 + 260);
    if (real_size >= int64_t(largest_archive) || bound > largest_archive) {
        stream_close(INPUT);
        set_error(e_fbig);
        return -1;
    }
    if (announce && zip_dialogs.progress_next_file(zip_source_path, zip_archive_path, uint32_t(real_size)) != 0) {
        stream_close(INPUT);
        return -1;
    }
    bool ok = stream_write(&zip_local, sizeof zip_local) && stream_write(name, n);
    const uint32_t data = offset + sizeof zip_local + n;
    INPUT.flags |= stream_crc | stream_count | stream_progress;
    ok = ok && zip_store_or_deflate(uint32_t(real_size));
    ok = ok && !(INPUT.flags & stream_error) && !(OUTPUT.flags & stream_error);
    // What was read, not what the listing said.
    zip_local.crc32 = zip_central.crc32 = ~INPUT.crc;
    zip_local.size = zip_central.size = INPUT.total;
    zip_central.method = zip_local.method;
    zip_local.compressed_size = zip_central.compressed_size = stream_tell_output() - data;
    stream_close(INPUT);
    if (!ok || zip_patch_local_header(offset) < 0) return -1;
    return 1;
}

void close_central_temp(bool remove)
{
    if (central_temp >= 0) file_close(central_temp);
    central_temp = -1;
    if (remove && central_temp_path[0]) file_delete(central_temp_path);
    central_temp_path[0] = 0;
}

// The scratch file for the central directory, beside the archive, under a
// name no file there has.
int create_central_temp()
{
    char directory[zip_path_bytes];
    std::strcpy(directory, zip_archive_path);
    path_strip_name(directory);
    for (int i = 0; i < 10; i++) {
        char name[16];
        if (i == 0)
            std::strcpy(name, "centtmp.$$$");
        else
            kr_sprintf(name, "centtm%d.$$$", i);
        if (!path_join(central_temp_path, sizeof central_temp_path, directory, name)) break;
        const int h = file_open(central_temp_path, 2, 0, dos::action_create);
        if (h >= 0) return central_temp = h;
        if (kr_errno != e_exist) break;
    }
    central_temp_path[0] = 0;
    return -1;
}

int add_single(uint16_t attributes, const char *name)
{
    const int opened = zip_open_rewrite();
    if (opened <= 0) return opened == 0 ? 1 : -1;
    OUTPUT.flags |= stream_progress;
    // The walk of the old directory reads into zip_central: the new record waits aside.
    const zip_central_record prepared = zip_central;
    zip_removal removal;
    const int found = zip_find_members(name, zip_match_exact, removal);
    if (found == -2) {
        zip_dialogs.error_box("Error in archive", wide_archive_text);
        stream_close(INPUT);
        zip_discard_new_archive();
        return -1;
    }
    if (found < 0 || zip_copy_local_records(removal) < 0) {
        zip_fail_rewrite();
        return -1;
    }
    zip_central = prepared;
    // The old archive's stream waits while the source is read.
    const stream_record old = INPUT;
    INPUT = stream_record{};
    OUTPUT.flags &= uint16_t(~stream_progress);
    const int written = write_member(attributes, name, true);
    INPUT = old;
    if (written == 0) {
        stream_close(INPUT);
        zip_discard_new_archive();
        return 0;
    }
    zip_dialogs.progress_start(zip_archive_path);
    if (written < 0) {
        zip_fail_rewrite();
        return -1;
    }
    const zip_central_record added = zip_central;
    const uint32_t central_start = stream_tell_output();
    const bool dropped = !removal.ranges.empty();
    if (zip_copy_central_records(removal) < 0) {
        zip_fail_rewrite();
        return -1;
    }
    zip_central = added;
    if (dropped) {
        zip_end.disk_entries--;
        zip_end.total_entries--;
        const int answer = zip_dialogs.confirm_delete_special(name, attributes);
        if (answer <= 0) {
            stream_close(INPUT);
            zip_discard_new_archive();
            return answer == 0 ? 0 : -1;
        }
    }
    if (!stream_write(&zip_central, sizeof zip_central) || !stream_write(name, zip_central.name_length)) {
        zip_fail_rewrite();
        return -1;
    }
    zip_end.disk_entries++;
    zip_end.total_entries++;
    stream_close(INPUT);
    if (zip_write_end(central_start) < 0) {
        zip_fail_rewrite();
        return -1;
    }
    stream_close(OUTPUT);
    return zip_replace_archive() == 0 ? 0 : -1;
}

} // namespace

int zip_update_open()
{
    const int opened = zip_open_rewrite();
    if (opened <= 0) return 0;
    zip_removal none{};
    if (zip_copy_local_records(none) < 0 || create_central_temp() < 0) {
        zip_fail_rewrite();
        close_central_temp(true);
        return 0;
    }
    // The old central directory waits in the scratch file.
    std::vector<uint8_t> piece(4096);
    uint32_t left = zip_end.central_size;
    bool ok = input_seek(int32_t(zip_end.central_offset), 0);
    while (ok && left) {
        const unsigned n = left < piece.size() ? unsigned(left) : unsigned(piece.size());
        ok = zip_read_input(piece.data(), n) && write_all(central_temp, piece.data(), n);
        left -= n;
    }
    if (!ok) {
        zip_fail_rewrite();
        close_central_temp(true);
        return 0;
    }
    stream_close(INPUT);
    OUTPUT.flags |= stream_count;
    zip_batch_update = 1;
    return 1;
}

int zip_add_file(uint16_t attributes, uint16_t time, uint16_t date, uint32_t)
{
    char name[zip_path_bytes];
    zip_init_records(attributes, time, date);
    if (!make_member_name(attributes, name, sizeof name)) {
        set_error(e_nametoolong);
        return -1;
    }
    if (!zip_batch_update) return add_single(attributes, name);
    const int written = write_member(attributes, name, false);
    if (written <= 0) return written;
    if (!write_all(central_temp, &zip_central, sizeof zip_central)
        || !write_all(central_temp, name, zip_central.name_length))
        return -1;
    zip_end.disk_entries++;
    zip_end.total_entries++;
    return 0;
}

int zip_update_close(int discard)
{
    if (!zip_batch_update) return -1;
    zip_batch_update = 0;
    if (!discard) {
        const uint32_t central_start = stream_tell_output();
        const int64_t size = file_seek(central_temp, 0, 2);
        bool ok = size >= 0 && file_seek(central_temp, 0, 0) == 0;
        if (ok) {
            stream_init(INPUT, 32768);
            INPUT.handle = int16_t(central_temp);
            ok = stream_copy_bytes(uint32_t(size)) && stream_tell_output() == central_start + uint32_t(size);
            stream_free_buffer(INPUT);
            INPUT.handle = -1;
        }
        if (ok && zip_write_end(central_start) == 0) {
            stream_close(OUTPUT);
            close_central_temp(true);
            return zip_replace_archive() == 0 ? 1 : 0;
        }
    }
    zip_error_box();
    zip_discard_new_archive();
    close_central_temp(true);
    return 0;
}

int zip_add_directory(const char *name, file_list &list)
{
    char member[zip_path_bytes];
    const char *subdir = list.archive_dir ? list.archive_dir : "";
    if (kr_sprintf(member, "%s%s%s/", subdir, subdir[0] ? "/" : "", name) < 0
        || std::strlen(member) >= zip_path_bytes - 1)
        return -1;
    std::strcpy(zip_member_name, member);
    zip_source_path[0] = 0;
    const uint32_t now = current_dos_datetime();
    return zip_add_file(attr_directory, uint16_t(now), uint16_t(now >> 16), 0);
}
