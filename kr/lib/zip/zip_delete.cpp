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

// One pass: 1 a record was removed, 0 none matched, -1 the rewrite failed,
// -2 the old archive could not be opened.
int delete_pass(const char *member, zip_match how, const char *shown)
{
    zip_dialogs.progress_next_file(shown, zip_archive_path, zip_archive_size);
    if (path_kind(zip_archive_path) != 1) return -2;
    const int opened = zip_open_rewrite();
    if (opened <= 0) return -1;
    OUTPUT.flags |= stream_count | stream_progress;
    zip_removal removal;
    const int found = zip_find_member(member, how, removal);
    if (found == 0) {
        stream_close(INPUT);
        zip_discard_new_archive();
        return 0;
    }
    unsigned dropped = 0;
    uint32_t central_start = 0;
    bool ok = found > 0 && zip_copy_local_records(removal) == 0;
    if (ok) {
        central_start = stream_tell_output();
        ok = zip_copy_central_records(member, how, removal, dropped) == 0 && dropped == 1;
    }
    if (ok) {
        zip_end.disk_entries--;
        zip_end.total_entries--;
        ok = zip_write_end(central_start) == 0;
    }
    if (!ok) {
        zip_fail_rewrite();
        return -1;
    }
    std::strcpy(zip_member_name, removal.name);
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
    int pass = delete_pass(member, zip_match_exact, member);
    if (pass == -2) return -1;
    if (!directory) return pass < 0 ? 1 : 0;
    // Then every record below the directory, one a pass.
    while (pass >= 0) {
        pass = delete_pass(member, zip_match_below, zip_member_name);
        if (pass == 0) break;
    }
    return pass == -2 ? -1 : 1;
}
