// What the process and EXEC code needs from the file-system code (drives,
// names, handles). Internal to the platform.
#pragma once
#include <string>

#include "talmora/dos.h"

namespace fs {

// Called once by machine::start when it makes a fresh machine: reads
// TALMORA_DRIVES and the other drive settings into machine::fs_area(), and
// takes the current drive and directory from the host working directory.
// argv0_host is the host path the program was started as; when it lies on no
// mapped drive its directory becomes drive Z:. Returns 0 or prints and returns -1.
int init_fresh_machine(const char *argv0_host);

// Called by machine::start in every process (fresh or inherited): sets up
// DOS handles 0-2 (and 3 AUX, 4 PRN) over the inherited host descriptors.
void init_process();

// Resolves the DOS path of an existing file to its host path; 0 or a DOS error.
dos::err resolve_existing(const char *dos_path, std::string &host_path);

// The host directory of the current directory of the current drive.
std::string current_host_dir();

// The DOS path (X:\...) of a host path that lies on a mapped drive.
bool dos_path_of_host(const std::string &host_path, std::string &dos_path);

// The one map of host errno values to DOS error codes; a value it does not
// know becomes otherwise.
dos::err host_error(int errno_value, dos::err otherwise = dos::error_gen_failure);

// int 13h AH=15h (disk type) for BIOS drive dl (00h-7Fh floppies, 80h+
// hard disks), from the drive table: 00h no such drive, 02h a floppy with
// change-line (A: or B: mapped as a floppy), 03h a hard disk.
uint8_t bios_disk_type(uint8_t dl);

} // namespace fs
