// The "Local File Header" window of a member: its local header as read, and
// the central fields the listing keeps with the entry.
#include <cstring>

#include "dos_layer.h"
#include "stream.h"
#include "format.h"
#include "zip.h"
#include "zip_internal.h"

void zip_entry_info(mem::far_ptr entry, file_list &list)
{
    const file_entry *e = entry_view(entry);
    const archive_member_fields *f = member_fields(entry);
    if (!e || !f || (e->flags & attr_directory)) return;
    if (zip_set_archive_path(list.path, list.archive) < 0) return;
    const int archive = open_in_directory(list.path, list.archive);
    if (archive < 0) return;
    char name[zip_path_bytes] = {};
    bool ok = file_seek(archive, int32_t(f->local_offset), 0) >= 0
        && file_read(archive, &zip_local, sizeof zip_local) == sizeof zip_local;
    if (ok) {
        // The name as far as the window's buffer holds it.
        const unsigned n = zip_local.name_length < sizeof name ? zip_local.name_length : unsigned(sizeof name - 1);
        ok = file_read(archive, name, n) == n;
    }
    file_close(archive);
    if (!ok) return;
    char fields[200], sizes[80];
    kr_sprintf(fields,
               "%08lX\n%04X\n%04X\n%04X\n%04X\n%04X\n%08lX\n%08lX\n%08lX\n%04X\n%04X\n\n\n%04X\n%08lX\n%08lX\n%08lX\n",
               zip_local.signature, zip_local.version_needed, zip_local.flags, zip_local.method, zip_local.time,
               zip_local.date, zip_local.crc32, zip_local.compressed_size, zip_local.size, zip_local.name_length,
               zip_local.extra_length, e->flags, f->local_offset, f->crc32, f->compressed_size);
    kr_sprintf(sizes, "%16lu\n%16lu\n%16u\n%16u\n", zip_local.compressed_size, zip_local.size, zip_local.name_length,
               zip_local.extra_length);
    zip_dialogs.entry_info(name, fields, sizes, uint16_t(e->flags & attr_dos_mask));
}
