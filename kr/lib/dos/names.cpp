// Files by name: attributes, delete, rename, times and the signature.
#include <cstring>

#include "dos_layer.h"
#include "startup.h"
#include "talmora/dos.h"

namespace {

// Works on files by path, choosing the long-name or classic service at each call. The access and
// kind tests rest on reading attributes, and forced deletion on setting them. The three lfn_ time
// setters use the long-name service whatever long_names_active holds.
bool lfn() { return long_names_active == 0x71; }
int result(dos::err e) { return e ? dosmaperr(e) : 0; }

} // namespace

int file_attributes(const char *path)
{
    uint16_t attr = 0;
    dos::err e = lfn() ? dos::lfn_get_attributes(path, attr) : dos::get_attributes(path, attr);
    // Attributes fill at most 16 bits, so a successful result is never negative.
    return e ? dosmaperr(e) : attr;
}

int file_set_attributes(const char *path, uint16_t attributes)
{
    dos::err e = lfn() ? dos::lfn_set_attributes(path, attributes) : dos::set_attributes(path, attributes);
    if (e) dosmaperr(e);
    return e;
}

int file_access(const char *path, int mode)
{
    int attr = file_attributes(path);
    if (attr < 0) return -1;
    // Mode 2 also demands that the file is not read-only; other modes only ask whether it exists.
    if (mode == 2 && (attr & dos::attr_readonly)) return set_error(e_acces);
    return 0;
}

int path_kind(const char *path)
{
    int attr = file_attributes(path);
    // Any failure counts as nothing there, not just a missing file.
    if (attr < 0) return 0;
    return (attr & dos::attr_directory) ? 2 : 1;
}

int file_delete(const char *path) { return result(lfn() ? dos::lfn_delete_file(path) : dos::delete_file(path)); }

void file_force_delete(const char *path)
{
    // DOS refuses to delete a read-only file, so the attributes are cleared first. Neither result
    // is returned.
    file_set_attributes(path, 0);
    file_delete(path);
}

int file_rename(const char *old_name, const char *new_name)
{
    // The machine's DOS offers 7156h on every version, 7.02 included.
    const uint8_t major = uint8_t(dos_version);
    if (lfn() && (major == 5 || major == 7)) return result(dos::lfn_rename(old_name, new_name));
    return result(dos::rename(old_name, new_name));
}

int lfn_set_write_time(const char *path, uint16_t date, uint16_t time)
{
    // Date and time change places here: the DOS wrapper takes the time first.
    return result(dos::lfn_set_file_time(path, 3, time, date));
}

int lfn_set_access_date(const char *path, uint16_t date) { return result(dos::lfn_set_file_time(path, 5, 0, date)); }

int lfn_set_creation_time(const char *path, uint16_t date, uint16_t time)
{
    return result(dos::lfn_set_file_time(path, 7, time, date));
}

uint32_t file_read_signature(const char *path)
{
    int h = file_open(path, 0, 0, dos::action_open);
    if (h < 0) return 0;
    uint8_t b[4] = {}; // what a short file does not supply stays zero
    unsigned got = file_read(h, b, 4);
    file_close(h);
    if (got < 2) return 0;
    // The first byte ends up lowest: 50h 4Bh 03h 04h gives 04034B50h.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void remove_temp_file(const char *name)
{
    char path[full_path_bytes];
    // If the joined path does not fit, nothing is deleted.
    if (path_join(path, sizeof path, temp_directory, name)) file_force_delete(path);
}
