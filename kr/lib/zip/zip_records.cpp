// Member flags and the checks on what an archive's records claim.
#include "zip_records.h"

uint16_t zip_member_flags(const zip_central_record &c, bool directory_name)
{
    uint16_t flags = zip_member | attr_archive;
    if (c.flags & zip_bit_encrypted) flags |= zip_member_encrypted;
    if (c.flags & zip_bit_descriptor) flags |= zip_member_descriptor;
    if (directory_name) flags |= attr_directory;
    return flags;
}

int zip_check_end_record(const zip_end_record &e, uint32_t position)
{
    if (e.disk_entries == 0xFFFF || e.total_entries == 0xFFFF || e.central_size == 0xFFFFFFFF
        || e.central_offset == 0xFFFFFFFF)
        return -2;
    // The directory must lie wholly before the end record: a walk bounded by
    // it then never reads the end record or beyond as a central record.
    if (e.central_offset > position || e.central_size > position - e.central_offset) return -1;
    return 0;
}

bool zip_central_is_wide(const zip_central_record &c)
{
    return c.compressed_size == 0xFFFFFFFF || c.size == 0xFFFFFFFF || c.local_offset == 0xFFFFFFFF;
}
