// The system-wide file-system state (drive table, current drive, per-drive
// current directories) as it lies in machine::fs_area(), and the small
// helpers every file service shares. Internal to the platform.
#pragma once
#include <cstdint>
#include <string>

#include "fs.h"
#include "talmora/dos.h"

namespace fs {

constexpr unsigned host_path_max = 512; // a drive's host directory
constexpr unsigned cwd_max = 512;       // a drive's current directory, host-relative

enum drive_kind : uint8_t { kind_fixed = 0, kind_floppy, kind_cdfs, kind_remote, kind_ramdisk };

// One drive letter. `root` is the real host directory (symlinks resolved)
// once it has existed; `cwd` is host-relative ("talm/bin", "" for the root),
// spelled as the host spells it.
struct drive_entry {
    uint8_t mapped;
    uint8_t kind;
    uint8_t read_only;
    uint8_t not_ready;
    uint8_t no_lfn;
    uint8_t has_label, has_serial, has_space, disk_full;
    uint8_t root_real; // root has been through realpath
    char label[12];
    uint32_t serial;
    uint64_t free_bytes, total_bytes;
    char root[host_path_max];
    char cwd[cwd_max];
};

// Hidden, system and archive of a file on a host file system without
// extended attributes, kept machine-wide so that child programs see them.
struct attr_note {
    uint64_t dev, ino;
    uint8_t bits, used;
};
constexpr unsigned attr_notes = 1024;

struct fs_state {
    uint32_t magic;
    uint8_t current_drive; // 0 = A:
    uint8_t boot_drive;    // 0 = A:
    uint8_t last_drive;    // number of drive letters (0Eh)
    drive_entry drives[26];
    uint8_t printer_out_of_paper;
    char printer_file[host_path_max]; // host file PRN writes go to; empty: discarded
    uint16_t next_note;               // the note replaced when all are used
    attr_note notes[attr_notes];
};

constexpr uint32_t state_magic = 0x54534631; // "TSF1"

// The state in the machine; sets itself up from TALMORA_DRIVES on first use
// when no machine has done so.
fs_state &state();
// Parses a TALMORA_DRIVES value into st; 0, or -1 with the reason in why.
int parse_drives(const char *text, fs_state &st, std::string &why);

drive_entry *drive(int n); // 0 = A:; nullptr when not mapped

// ---- errors --------------------------------------------------------------
// Records code as the extended error (59h) of this call and returns what AX
// gets: code itself when it is in the call's list, else the list's last entry.
dos::err fail(dos::err code, std::initializer_list<dos::err> allowed = {});
void set_extended(dos::err code);

// Critical error (int 24h) for a drive: code 0 write-protected, 2 not ready.
// Returns 0 to retry the operation, or the DOS error the call fails with
// (already recorded; 59h reports 53h after a Fail answer).
enum { critical_retry = 0, critical_failed = 1 };
// The error codes int 24h gets in DI (the DOS error is the code + 13h).
enum : uint8_t { critical_write_protect = 0x00, critical_not_ready = 0x02, critical_out_of_paper = 0x09 };
int critical_error(int drive, uint8_t code, bool writing, uint8_t area = 3);
// The same for a character device (code 9: printer out of paper).
int device_error(const char *device, uint8_t code, bool writing);

// While set (6C00h/716Ch with flag 2000h) critical errors fail the call at
// once, without int 24h; 59h then reports the device error itself.
extern bool critical_errors_off;

// A drive that must answer before a call may touch it: raises int 24h while it
// is not ready. 0 when ready, else critical_failed.
int drive_ready(int drive, bool writing);
// Same for a write to a read-only drive: 0 when writable.
int drive_writable(int drive);

} // namespace fs
