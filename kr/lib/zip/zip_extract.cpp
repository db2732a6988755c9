// Extracting members: the local header, the member's data through the codecs
// with the CRC-32 check, one file, and a whole member directory level by level.
#include <cstring>

#include "codec.h"
#include "dos_layer.h"
#include "filter.h"
#include "startup.h"
#include "stream.h"
#include "format.h"
#include "zip.h"
#include "zip_internal.h"
#include "zip_names.h"

namespace {

constexpr uint16_t output_buffer = codec_window_size, input_buffer = 64000, input_buffer_small = 32768;
// The capacity given to the list of each directory level while a tree is extracted; the ".." entry
// takes one place of it.
constexpr unsigned scratch_capacity = 5000;

// The member's full name in the archive: the list's sub-directory ("\"
// separators) and the name, with "/" separators; false when it does not fit.
bool member_name_of(const file_list &list, const char *name, char *out, size_t room)
{
    const char *subdir = list.archive_dir ? list.archive_dir : "";
    const size_t l = std::strlen(subdir), n = std::strlen(name);
    // Room is reckoned for a separator even when there is no sub-directory. With 260 bytes, a
    // sub-directory of 100 and a name of 158 give 259 and fit, the terminator taking the last
    // byte; a name of 159 is refused.
    if (l + 1 + n >= room) return false;
    std::memcpy(out, subdir, l);
    size_t at = l;
    if (l) out[at++] = '/';
    std::memcpy(out + at, name, n + 1);
    // Just the sub-directory part is converted; the name is copied as the entry holds it.
    for (char *p = out; p < out + l; p++)
        if (*p == '\\') *p = '/';
    return true;
}

} // namespace

// The format must take exactly one string, the name.
void zip_name_box(const char *title, const char *format, const char *name)
{
    char text[zip_path_bytes + 128];
    kr_sprintf(text, format, name);
    zip_dialogs.error_box(title, text);
}

void zip_result_box(int result)
{
    // A user's termination is silent like success. Results without a case of their own, such as
    // zip_bad_table, share the data error text.
    switch (result) {
    case zip_ok:
    case zip_terminated: return;
    case zip_no_memory: zip_dialogs.error_box("Not enough space", "Not enough space"); return;
    case zip_disk_full: zip_dialogs.error_box("Insufficient disk space", "Not enough space"); return;
    default: zip_dialogs.error_box("Error in archive", "Data error (bad CRC)"); return;
    }
}

// The local header of the member whose central fields the entry holds, read
// from the archive's handle, which is then left at the member's data. The
// local name must be the member's own (a cut or a different name is not).
// With a data descriptor the local CRC and sizes may be zero: the central
// ones stand in for them.
int zip_read_local_header(int archive, mem::far_ptr entry)
{
    const archive_member_fields *f = member_fields(entry);
    const file_entry *e = entry_view(entry);
    if (!f || !e) return -1;
    if (file_seek(archive, int32_t(f->local_offset), 0) < 0) return -1;
    if (file_read(archive, &zip_local, sizeof zip_local) != sizeof zip_local) return -1;
    if (zip_local.signature != zip_local_signature) return -1;
    char name[zip_path_bytes];
    // Equality is refused too, because the terminator needs the last byte.
    if (zip_local.name_length >= sizeof name) return -1;
    if (file_read(archive, name, zip_local.name_length) != zip_local.name_length) return -1;
    name[zip_local.name_length] = 0;
    // The caller must have put the full member name into zip_member_name before this call.
    if (!zip_names_equal(name, zip_member_name)) return -1;
    // The extra field lies between the name and the data, so skipping it leaves the handle on the
    // first data byte, where zip_extract_data takes its start position.
    if (file_seek(archive, zip_local.extra_length, 1) < 0) return -1;
    if (zip_local.flags & zip_bit_descriptor) {
        zip_local.crc32 = f->crc32;
        zip_local.compressed_size = f->compressed_size;
        zip_local.size = e->size;
    }
    // All ones in a 32-bit size field means that the real size is in a 64-bit extra field, which
    // is not read here. The test stands after the descriptor case so that it covers sizes taken
    // from the central record as well.
    if (zip_local.compressed_size == 0xFFFFFFFF || zip_local.size == 0xFFFFFFFF) return -1;
    return 0;
}

// Both handles stay the caller's: they are lent to INPUT and OUTPUT for the run and neither is
// closed here, whatever the result. The member is described by zip_local, which
// zip_read_local_header must have filled.
int zip_extract_data(int archive, int target)
{
    if (!stream_init(OUTPUT, output_buffer)) return zip_no_memory;
    if (!stream_init(INPUT, input_buffer) && !stream_init(INPUT, input_buffer_small)) {
        stream_free_buffer(OUTPUT);
        return zip_no_memory;
    }
    OUTPUT.handle = int16_t(target);
    INPUT.handle = int16_t(archive);
    // The handle was moved by direct seeks and reads, so the stream is told where in the archive
    // its first refill begins.
    INPUT.source_position = uint32_t(file_seek(archive, 0, 1));
    OUTPUT.flags |= stream_crc | stream_count | stream_progress;
    codec_member.compressed_size = zip_local.compressed_size;
    codec_member.uncompressed_size = zip_local.size;
    codec_member.flags = zip_local.flags;
    codec_member.method = uint8_t(zip_local.method);
    int result = zip_ok;
    // This must precede the decoder: it consumes the 12-byte encryption header, decrypts what the
    // buffer already holds and installs the hook for later refills.
    if ((zip_local.flags & zip_bit_encrypted) && zip_check_header() != 0) result = zip_password_failed;
    if (result == zip_ok) {
        switch (zip_local.method) {
        case zip_method_stored:
            INPUT.flags |= stream_crc;
            // The count is the uncompressed size. For an encrypted stored member the compressed
            // size is 12 larger, as it includes the header already consumed.
            result = stream_copy_bytes(zip_local.size) && stream_flush() ? zip_ok : zip_bad_data;
            break;
        case zip_method_deflated: result = zip_inflate(); break;
        case zip_method_imploded: result = zip_explode(); break;
        default: {
            char text[64];
            kr_sprintf(text, "%s\n'%02X'", "Function not implemented", unsigned(zip_local.method));
            zip_dialogs.error_box("Warning", text);
        }
            result = zip_unsupported;
        }
    }
    const bool write_failed = OUTPUT.flags & stream_error;
    // The running CRC-32 is kept inverted, so it is complemented before it is compared with the
    // header's value.
    const uint32_t crc = ~OUTPUT.crc;
    // The hook and flag are global state; left set, they would run the next archive read through
    // this member's keys.
    INPUT.flags &= uint16_t(~stream_decrypt);
    decrypt_hook = nullptr;
    stream_free_buffer(INPUT);
    stream_free_buffer(OUTPUT);
    INPUT.handle = OUTPUT.handle = -1;
    // A failed write outranks the codec's own result, since a decoder cut short by it may report
    // bad data instead. Only the user's termination is kept.
    if (write_failed && result != zip_terminated) return zip_disk_full;
    // The CRC is compared only after a successful decode. Choosing Continue falls through to
    // zip_ok, so the caller keeps the file despite the mismatch.
    if (result == zip_ok && crc != zip_local.crc32 && !zip_dialogs.crc_error()) return zip_crc_exit;
    return result;
}

namespace {

// Extracts one member. The names, the archive and the local header are all checked before the
// target is created, so a failure in those steps leaves no file behind.
int extract_file(const char *target, mem::far_ptr entry, file_list &list)
{
    file_entry *e = entry_view(entry);
    if (!e) return zip_bad_data;
    // A member the filter rejects counts as success, so a directory extraction goes on to its next
    // child.
    if (!filter_match_entry(entry)) return 0;
    if (zip_component_unsafe(e->name) || !member_name_of(list, e->name, zip_member_name, sizeof zip_member_name)) {
        zip_name_box("Error in archive", "This name cannot be extracted:\n%s", e->name);
        return zip_bad_data;
    }
    char path[zip_path_bytes];
    if (!path_join(path, sizeof path, target, e->name)) {
        zip_name_box("Error in archive", "This name cannot be extracted:\n%s", zip_member_name);
        return zip_bad_data;
    }
    if (zip_set_archive_path(list.path, list.archive) < 0) return zip_no_archive;
    const int archive = open_in_directory(list.path, list.archive);
    if (archive < 0) return zip_no_archive;
    if (zip_read_local_header(archive, entry) < 0) {
        file_close(archive);
        zip_name_box("No such file or directory", "%s", zip_member_name);
        return zip_no_local_header;
    }
    if (zip_dialogs.progress_next_file(zip_member_name, target, e->size) == zip_terminated) {
        file_close(archive);
        return zip_terminated;
    }
    const int out = create_output_file(path);
    // A zero here reads as zip_ok to the callers: the file is passed over and a directory
    // extraction continues. A negative value ends it.
    if (out <= 0) {
        file_close(archive);
        return out;
    }
    zip_extract_flags = e->flags;
    const int result = zip_extract_data(archive, out);
    file_close(archive);
    // A partly written file is not kept: it is closed, then deleted by its path, before the result
    // is shown.
    if (result != zip_ok) {
        file_close(out);
        file_delete(path);
        zip_result_box(result);
        return result;
    }
    // One call sets the time by path, after the close; the other needs the handle still open.
    // Their date and time arguments are in opposite order.
    if (long_names_active == 0x71) {
        file_close(out);
        lfn_set_write_time(path, e->date, e->time);
    } else {
        file_set_time(out, e->time, e->date);
        file_close(out);
    }
    // Masking keeps the four DOS attributes and drops the list's own flags, such as zip_member.
    file_set_attributes(path, uint16_t(e->flags & (attr_read_only | attr_hidden | attr_system | attr_archive)));
    return zip_ok;
}

// Extracts a directory depth first: it makes the target directory, lists the member's level into a
// list of its own, and calls itself for each sub-directory. The archive's directory is read anew
// for every level.
int extract_directory(const char *target, mem::far_ptr entry, file_list &list)
{
    file_entry *e = entry_view(entry);
    if (!e) return zip_bad_data;
    char member[zip_path_bytes];
    if (zip_component_unsafe(e->name) || !member_name_of(list, e->name, member, sizeof member)) {
        zip_name_box("Error in archive", "This name cannot be extracted:\n%s", e->name);
        return zip_bad_data;
    }
    path_record scratch{};
    scratch.flags = path_sort_size;
    // The record starts zeroed and each copy stops one byte short, so the strings stay terminated
    // even when cut.
    std::strncpy(scratch.mask, list.mask ? list.mask : "", sizeof scratch.mask - 1);
    std::strncpy(scratch.archive, list.archive, sizeof scratch.archive - 1);
    std::strncpy(scratch.path, list.path, sizeof scratch.path - 1);
    // The sub-directory inside the archive, with the "\" separators of a listed level.
    std::strcpy(scratch.archive_dir, member);
    // Listing "C" under "A\B" gives the member "A/B/C", which becomes "A\B\C" here; member_name_of
    // turns it back for the children.
    for (char *p = scratch.archive_dir; *p; p++)
        if (*p == '/') *p = '\\';
    char directory[zip_path_bytes];
    if (!path_join(directory, sizeof directory, target, e->name)) {
        zip_name_box("Error in archive", "This name cannot be extracted:\n%s", member);
        return zip_bad_data;
    }
    // Attributes are applied only when the call returns 0. Any other result leaves them alone and
    // the extraction goes on.
    if (make_directory(directory) == 0) {
        file_set_attributes(directory, 0);
        file_set_attributes(directory,
                            uint16_t(e->flags & (attr_read_only | attr_hidden | attr_system | attr_archive)));
    }
    if (zip_dialogs.progress_next_file(e->name, directory, 0) == zip_terminated) return zip_terminated;
    file_list level{};
    list_attach(level, scratch);
    level.capacity = scratch_capacity;
    if (!list_alloc(level)) return zip_no_memory;
    const int n = zip_read_directory(level);
    int result = zip_ok;
    // The count includes "..", so 1 means an empty directory, which is a success with nothing more
    // to do.
    if (n > 1) {
        list_sort(level);
        // A full list is only a warning; the entries that were read are still extracted.
        if (level.count >= scratch_capacity) {
            char text[128];
            kr_sprintf(text,
                       "This subdirectory contains more\nthan %d files/directories.\nOnly %d of the files is read.",
                       int(level.count), int(level.count));
            zip_dialogs.info_box("Warning", text);
        }
        // The walk runs from the last entry down to 1, leaving out ".." at index 0, and stops at
        // the first result other than zip_ok, which is returned up through all the levels.
        for (int i = int(level.count) - 1; i >= 1 && result == zip_ok; i--) {
            mem::far_ptr child = list_entry_at(level, i);
            file_entry *c = entry_view(child);
            if (!c) continue;
            if (c->flags & attr_directory) {
                result = extract_directory(directory, child, level);
            } else {
                result = zip_dialogs.progress_next_file(c->name, directory, c->size);
                if (result == zip_ok) result = extract_file(directory, child, level);
            }
        }
    } else if (n < 0) {
        // The listing's -2 is not an extraction result, so it is translated.
        result = zip_no_archive;
    }
    list_free(level);
    return result;
}

} // namespace

// Entries that are null or lack the zip_member flag are refused with a box before any archive is
// opened.
int zip_copy_out(const char *target, mem::far_ptr entry, file_list &list)
{
    file_entry *e = entry_view(entry);
    if (!e || !(e->flags & zip_member)) {
        zip_dialogs.error_box(nullptr, "Function not implemented");
        return -1;
    }
    return (e->flags & attr_directory) ? extract_directory(target, entry, list) : extract_file(target, entry, list);
}
