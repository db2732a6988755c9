// Rewriting an archive into its ".$$$" copy: the local records copied with
// one member's record left out, the central records copied with their
// offsets corrected, the end record and comment behind them, and the copy
// put in the archive's place.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dos_layer.h"
#include "stream.h"
#include "zip.h"
#include "zip_internal.h"
#include "zip_names.h"
#include "format.h"
#include "zip_rewrite.h"

namespace {

constexpr uint16_t archive_buffer = 64000, new_archive_buffer = 32768;

bool name_matches(const char *name, const char *member, zip_match how)
{
    if (how == zip_match_exact) return zip_names_equal(name, member);
    // The directory's own record ("a/") and every name below it.
    return zip_name_has_prefix(name, member, std::strlen(member));
}

// The bytes removed before an offset.
uint32_t removed_before(const zip_removal &r, uint32_t offset)
{
    uint32_t n = 0;
    for (const zip_range &g : r.ranges)
        if (g.offset < offset) n += g.length;
    return n;
}

bool inside_removed(const zip_removal &r, uint32_t offset)
{
    for (const zip_range &g : r.ranges)
        if (offset >= g.offset && offset - g.offset < g.length) return true;
    return false;
}

} // namespace

std::vector<uint8_t> zip_comment;

int zip_new_archive_path()
{
    std::strcpy(zip_new_path, zip_archive_path);
    if (!path_set_extension(zip_new_path, sizeof zip_new_path, ".$$$")) return -1;
    // An archive already named ".$$$" would be its own copy.
    if (zip_names_equal(zip_new_path, zip_archive_path)) {
        if (!kr_errno) kr_errno = e_noent;
        return -1;
    }
    return 0;
}

int zip_find_members(const char *member, zip_match how, zip_removal &r)
{
    r.ranges.clear();
    r.drop.clear();
    r.dropped = 0;
    r.name[0] = 0;
    std::vector<uint32_t> offsets, matched;
    uint32_t position = zip_end.central_offset;
    const uint32_t end = zip_end.central_offset + zip_end.central_size;
    if (!input_seek(int32_t(position), 0)) return -1;
    size_t length = 0;
    while (zip_next_entry(position, end, &length)) {
        if (zip_central_is_wide(zip_central)) return -2;
        // A copy: the packed record's field cannot be bound to a reference.
        const uint32_t local_offset = zip_central.local_offset;
        if (local_offset >= zip_end.central_offset) return -1;
        offsets.push_back(local_offset);
        const bool match = (how == zip_match_tree || matched.empty()) && length < sizeof zip_name_buffer
            && name_matches(zip_name_buffer, member, how);
        r.drop.push_back(match);
        if (!match) continue;
        if (matched.empty()) std::strcpy(r.name, zip_name_buffer);
        matched.push_back(local_offset);
    }
    if (position != end) return -1;
    if (matched.empty()) return 0;
    std::sort(offsets.begin(), offsets.end());
    std::sort(matched.begin(), matched.end());
    matched.erase(std::unique(matched.begin(), matched.end()), matched.end());
    for (uint32_t o : matched) {
        auto next = std::upper_bound(offsets.begin(), offsets.end(), o);
        r.ranges.push_back({o, (next == offsets.end() ? zip_end.central_offset : *next) - o});
    }
    return 1;
}

int zip_copy_local_records(const zip_removal &r)
{
    const uint32_t central = zip_end.central_offset;
    uint32_t from = 0;
    // The pieces between the removed records, each copied whole.
    auto copy_to = [&](uint32_t to) {
        if (to == from) return true;
        const uint32_t expected = stream_tell_output() + (to - from);
        return input_seek(int32_t(from), 0) && stream_copy_bytes(to - from) && stream_tell_output() == expected;
    };
    for (const zip_range &g : r.ranges) {
        if (!copy_to(g.offset)) return -1;
        from = g.offset + g.length;
    }
    return copy_to(central) ? 0 : -1;
}

int zip_copy_central_records(const zip_removal &r)
{
    uint32_t position = zip_end.central_offset;
    const uint32_t end = zip_end.central_offset + zip_end.central_size;
    if (!input_seek(int32_t(position), 0)) return -1;
    std::vector<uint8_t> variable;
    size_t index = 0;
    while (end - position >= sizeof zip_central) {
        if (!zip_read_input(&zip_central, sizeof zip_central) || zip_central.signature != zip_central_signature)
            return -1;
        const uint32_t n = uint32_t(zip_central.name_length) + zip_central.extra_length + zip_central.comment_length;
        if (n > end - position - sizeof zip_central) return -1;
        variable.resize(n);
        if (!zip_read_input(variable.data(), n)) return -1;
        position += uint32_t(sizeof zip_central) + n;
        if (index < r.drop.size() && r.drop[index++]) continue;
        if (inside_removed(r, zip_central.local_offset)) return -1;
        zip_central.local_offset -= removed_before(r, zip_central.local_offset);
        // The record as it was, but for its offset.
        if (!stream_write(&zip_central, sizeof zip_central) || (n && !stream_write(variable.data(), n))) return -1;
    }
    return position == end ? 0 : -1;
}

bool zip_keep_comment(uint32_t end_position)
{
    zip_comment.resize(zip_end.comment_length);
    return input_seek(int32_t(end_position + sizeof(zip_end_record)), 0)
        && zip_read_input(zip_comment.data(), zip_end.comment_length);
}

int zip_write_end(uint32_t central_start)
{
    zip_end.central_offset = central_start;
    zip_end.central_size = stream_tell_output() - central_start;
    if (!stream_write(&zip_end, sizeof zip_end)) return -1;
    if (!zip_comment.empty() && !stream_write(zip_comment.data(), unsigned(zip_comment.size()))) return -1;
    if (!stream_flush() || (OUTPUT.flags & stream_error)) return -1;
    zip_archive_size = stream_tell_output();
    return 0;
}

// Opens the old archive as INPUT and the new one as OUTPUT, the end record
// read and the comment kept: 1, 0 when the new archive was declined, -1.
int zip_open_rewrite()
{
    if (zip_new_archive_path() < 0) {
        zip_refuse_own_copy(zip_archive_path);
        return -1;
    }
    INPUT = stream_record{};
    OUTPUT = stream_record{};
    INPUT.size = archive_buffer;
    OUTPUT.size = new_archive_buffer;
    const int r = copy_open_files(zip_archive_path, zip_new_path);
    if (r <= 0) return r;
    uint32_t found = 0;
    const int end = zip_find_end_record(&found);
    if (end < 0 || !zip_keep_comment(found)) {
        zip_dialogs.error_box("Error in archive", end == -2 ? wide_archive_text : "Data error (bad CRC)");
        stream_close(INPUT);
        zip_discard_new_archive();
        return -1;
    }
    return 1;
}

void zip_fail_rewrite()
{
    zip_error_box();
    if (INPUT.handle >= 0) stream_close(INPUT);
    zip_discard_new_archive();
}

void zip_refuse_own_copy(const char *name)
{
    char text[zip_path_bytes + 96];
    kr_sprintf(text, "Can't delete the file:\n%s\n\n%s", name, error_text(kr_errno));
    zip_dialogs.error_box("Error delete", text);
}

void zip_discard_new_archive()
{
    if (OUTPUT.handle >= 0) stream_close_delete(zip_new_path);
}

int zip_replace_archive()
{
    if (path_kind(zip_new_path) != 1) return -1;
    if (file_delete(zip_archive_path) < 0) {
        // The archive is as it was: the copy goes.
        file_delete(zip_new_path);
        zip_name_box("Error delete", "Can't delete the file:\n%s", zip_archive_path);
        return -1;
    }
    // From here the copy is the only archive there is: it is never deleted.
    if (file_rename(zip_new_path, zip_archive_path) < 0) {
        zip_name_box("Error", "The archive was kept under the name\n%s", zip_new_path);
        return -1;
    }
    return 0;
}

void zip_error_box()
{
    if (kr_errno == e_fbig)
        zip_dialogs.error_box(nullptr, error_text(e_fbig));
    else if (OUTPUT.flags & stream_error)
        zip_dialogs.error_box("Not enough space", "Insufficient disk space");
    else if (kr_errno == e_nomem)
        zip_dialogs.error_box("Not enough space", "Not enough space");
    else
        zip_dialogs.error_box("Data error (bad CRC)", "Error in archive");
}
