// Deleting a member, or a member directory with everything below it: each
// pass rewrites the archive without one record.
#include <cstring>

#include "dos_layer.h"
#include "stream.h"
#include "format.h"
#include "zip.h"
#include "zip_internal.h"
#include "zip_rewrite.h"

namespace {

// The rewrite without the member (a directory with everything below it),
// in one pass, so that a failure at any step leaves the archive as it was:
// 1 removed, 0 nothing matched, -1 the rewrite failed, -2 the archive
// could not be opened.
int delete_members(const char *member, zip_match how)
{
    zip_dialogs.progress_next_file(member, zip_archive_path, zip_archive_size);
    if (path_kind(zip_archive_path) != 1) {
        error_open_file(zip_archive_path);
        return -2;
    }
    const int opened = zip_open_rewrite();
    if (opened <= 0) return -1;
    OUTPUT.flags |= stream_count | stream_progress;
    zip_removal removal;
    const int found = zip_find_members(member, how, removal);
    if (found <= 0) {
        if (found == -2) zip_dialogs.error_box("Error in archive", wide_archive_text);
        if (found == -1) zip_error_box();
        stream_close(INPUT);
        zip_discard_new_archive();
        return found == 0 ? 0 : -1;
    }
    unsigned dropped = 0;
    for (bool d : removal.drop) dropped += d;
    uint32_t central_start = 0;
    bool ok = zip_copy_local_records(removal) == 0;
    if (ok) {
        central_start = stream_tell_output();
        ok = zip_copy_central_records(removal) == 0 && dropped <= zip_end.total_entries;
    }
    if (ok) {
        zip_end.disk_entries = uint16_t(zip_end.disk_entries - dropped);
        zip_end.total_entries = uint16_t(zip_end.total_entries - dropped);
        ok = zip_write_end(central_start) == 0;
    }
    if (!ok) {
        zip_fail_rewrite();
        return -1;
    }
    stream_close(INPUT);
    stream_close(OUTPUT);
    return zip_replace_archive() == 0 ? 1 : -1;
}

} // namespace

int zip_delete(mem::far_ptr entry, file_list &list)
{
    const file_entry *e = entry_view(entry);
    if (!e) return -1;
    const bool directory = e->flags & attr_directory;
    char member[zip_path_bytes];
    const char *subdir = list.archive_dir ? list.archive_dir : "";
    if (kr_sprintf(member, "%s%s%s%s", subdir, subdir[0] ? "/" : "", e->name, directory ? "/" : "") < 0
        || std::strlen(member) >= sizeof member - 1)
        return 1;
    for (char *p = member; *p; p++)
        if (*p == '\\') *p = '/';
    const int answer = directory ? zip_dialogs.confirm_delete_directory(member)
                                 : zip_dialogs.confirm_delete_special(member, uint16_t(e->flags & attr_dos_mask));
    if (answer == 0) return 0;
    if (answer < 0) return 1;
    if (zip_set_archive_path(list.path, list.archive) < 0) return 1;
    if (zip_new_archive_path() < 0) {
        zip_refuse_own_copy(member);
        return 1;
    }
    std::strcpy(zip_member_name, member);
    const int r = delete_members(member, directory ? zip_match_tree : zip_match_exact);
    if (r == -2) return -1;
    return directory || r < 0 ? 1 : 0;
}
