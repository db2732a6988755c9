// The steps every rewrite of an archive shares. The old archive is INPUT
// (its end record in zip_end), the new one OUTPUT.
#pragma once
#include <cstdint>
#include <vector>

#include "zip.h"

// Which members a rewrite leaves out: the first of the name, or a
// directory's name ("a/") and every name below it.
enum zip_match { zip_match_exact, zip_match_tree };
// The local records a rewrite leaves out, in the order of their offsets:
// each runs from its offset to the next record (whatever lies behind its
// data, a data descriptor included) or to the central directory. drop
// marks the central records that go, in directory order.
struct zip_range {
    uint32_t offset, length;
};
struct zip_removal {
    std::vector<zip_range> ranges;
    std::vector<bool> drop;
    unsigned dropped;
    char name[zip_path_bytes]; // the first member left out, as recorded
};
// zip_new_path from zip_archive_path: 0, or -1 when it cannot be made or
// would be the archive itself (kr_errno 2 then).
int zip_new_archive_path();
// The members that match: 1 found, 0 none, -1 a broken directory, -2 the
// 64-bit extension.
int zip_find_members(const char *member, zip_match how, zip_removal &r);
// Everything before the old central directory, but the removed records: 0 or -1.
int zip_copy_local_records(const zip_removal &r);
// The old central records but the dropped ones, each offset moved down by
// the removed bytes before it: 0, or -1 (also when a kept record points
// into a removed one).
int zip_copy_central_records(const zip_removal &r);
// The old archive's comment, read from behind its end record at end_position.
extern std::vector<uint8_t> zip_comment;
bool zip_keep_comment(uint32_t end_position);
// The end record (zip_end with the new directory's place) and the kept
// comment, then the final flush: 0 or -1.
int zip_write_end(uint32_t central_start);
// The old archive as INPUT and the new one as OUTPUT, the end record read
// and the comment kept: 1, 0 when the new archive was declined, -1.
int zip_open_rewrite();
// zip_error_box, then both streams closed and the new archive deleted.
void zip_fail_rewrite();
// The box of an archive that would be its own copy (errno's text under the name).
void zip_refuse_own_copy(const char *name);
// Closes OUTPUT and deletes the new archive.
void zip_discard_new_archive();
// Puts the new archive in the old one's place: 0, or -1 after a box.
int zip_replace_archive();
