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
    // The packed records' fields by value: the formatter takes its arguments by reference.
    const zip_local_record l = zip_local;
    const uint32_t signature = l.signature, crc = l.crc32, compressed = l.compressed_size, size = l.size;
    const uint16_t version = l.version_needed, flags = l.flags, method = l.method, time = l.time, date = l.date,
                   name_length = l.name_length, extra_length = l.extra_length, attributes = e->flags;
    const uint32_t offset = f->local_offset, central_crc = f->crc32, central_compressed = f->compressed_size;
    char fields[200], sizes[80];
    kr_sprintf(fields,
               "%08lX\n%04X\n%04X\n%04X\n%04X\n%04X\n%08lX\n%08lX\n%08lX\n%04X\n%04X\n\n\n%04X\n%08lX\n%08lX\n%08lX\n",
               signature, version, flags, method, time, date, crc, compressed, size, name_length, extra_length,
               attributes, offset, central_crc, central_compressed);
    kr_sprintf(sizes, "%16lu\n%16lu\n%16u\n%16u\n", compressed, size, name_length, extra_length);
    zip_dialogs.entry_info(name, fields, sizes, uint16_t(e->flags & attr_dos_mask));
}
