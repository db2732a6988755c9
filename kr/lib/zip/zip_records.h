// The three zip records in their file layout (little-endian, packed), the
// member flags a listing gives, and the checks on what an archive claims.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the records are read in their file layout");

#pragma pack(push, 1)
struct zip_local_record {
    uint32_t signature; // "PK" 03h 04h
    uint16_t version_needed;
    uint16_t flags; // zip_bit_*
    uint16_t method;
    uint16_t time, date;
    uint32_t crc32;
    uint32_t compressed_size;
    uint32_t size;
    uint16_t name_length;
    uint16_t extra_length;
};
struct zip_central_record {
    uint32_t signature; // "PK" 01h 02h
    uint16_t version_made_by;
    uint16_t version_needed;
    uint16_t flags;
    uint16_t method;
    uint16_t time, date;
    uint32_t crc32;
    uint32_t compressed_size;
    uint32_t size;
    uint16_t name_length;
    uint16_t extra_length;
    uint16_t comment_length;
    uint16_t disk_start;
    uint16_t internal_attributes;
    uint32_t external_attributes;
    uint32_t local_offset;
};
struct zip_end_record {
    uint32_t signature; // "PK" 05h 06h
    uint16_t disk;
    uint16_t central_disk;
    uint16_t disk_entries;
    uint16_t total_entries;
    uint32_t central_size;
    uint32_t central_offset;
    uint16_t comment_length;
};
#pragma pack(pop)
static_assert(sizeof(zip_local_record) == 30);
static_assert(sizeof(zip_central_record) == 46);
static_assert(sizeof(zip_end_record) == 22);

constexpr uint32_t zip_local_signature = 0x04034B50, zip_central_signature = 0x02014B50, zip_end_signature = 0x06054B50;
// The largest comment an end record can announce, and so how far back it can lie.
constexpr uint32_t zip_end_search_span = sizeof(zip_end_record) + 0xFFFF;
// What this program writes: version 2.0 needed, made by 2.0 on DOS (host 0).
constexpr uint16_t zip_version_written = 20;

// General-purpose flag bits.
constexpr uint16_t zip_bit_encrypted = 0x0001, zip_bit_8k_window = 0x0002, zip_bit_literal_tree = 0x0004,
                   zip_bit_descriptor = 0x0008;
// Methods read and written.
constexpr uint16_t zip_method_stored = 0, zip_method_imploded = 6, zip_method_deflated = 8;
// The traditional encryption header in front of an encrypted member's data.
constexpr unsigned zip_crypt_header_bytes = 12;

// A member's flags in file-list form.
constexpr uint16_t attr_read_only = 0x01, attr_hidden = 0x02, attr_system = 0x04, attr_volume = 0x08,
                   attr_directory = 0x10, attr_archive = 0x20, attr_dos_mask = 0x3F;
constexpr uint16_t zip_member = 0x8000, zip_member_encrypted = 0x0200, zip_member_descriptor = 0x0400;

// Member flags of a central record: zip member, archive, and the bits for
// encryption, a data descriptor and a directory name (ending in "/").
uint16_t zip_member_flags(const zip_central_record &c, bool directory_name);
// A record made on DOS, whose external attributes are DOS attributes.
inline bool zip_made_on_dos(const zip_central_record &c) { return (c.version_made_by >> 8) == 0; }

// An end record found at position in an archive of size bytes: 0 when it
// can be used, -1 when its central directory does not lie before it,
// -2 when it carries the markers of the 64-bit extension (counts FFFFh,
// size or offset FFFFFFFFh).
int zip_check_end_record(const zip_end_record &e, uint32_t position);
// A central record whose sizes or offset carry the 64-bit marker (FFFFFFFFh).
bool zip_central_is_wide(const zip_central_record &c);
