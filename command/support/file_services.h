// File services: long-name functions first when long names are on, the
// classic function on failure or AX = 7100h; device tests, IOCTL, APPEND.
// Routines returning -1 set error_number.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/crt.h"

// DOS 5Bh: a handle, or -1 (the name exists or cannot be made).
int create_new_file(const std::string &name, uint16_t attr);

// Creates the file when it does not exist and closes it again.
void lfn_create(const std::string &name, uint16_t attr);

// Stream on the short name; for a mode with 'a' or 'w' the file is made first.
crt::FILE *fopen_lfn(const std::string &name, const char *mode);

// Flags and permission bits of open_lfn.
enum : int {
    open_read = 0,
    open_write = 1,
    open_read_write = 2,
    open_access = 3,
    open_create = 0x100,
    open_truncate = 0x200,
    open_exclusive = 0x400,
    open_append = 0x800,
};
enum : int { perm_read = 0x100, perm_write = 0x80 };

// Handle on the short name, or -1. With open_create the file is made first
// (read-only when perm lacks perm_write); with open_exclusive too an existing
// file fails with error_exists.
int open_lfn(const std::string &name, int flags, int perm = perm_read | perm_write);

// open_lfn / fopen_lfn after is_device_name ("PRN:" opens PRN).
int open_checked(std::string name, int flags, int perm = perm_read | perm_write);
crt::FILE *fopen_checked(std::string name, const char *mode);

// 1 when name is "XX...:" (a ':' first among ':', '\', '/', ending the name,
// two or more characters before it) and the name without the colon opens as
// a character device; the colon is then removed. Otherwise 0, name untouched.
int is_device_name(std::string &name);

// 0, or -1: access denied when to exists, else the DOS error of 7156h / 56h.
int rename_lfn(const std::string &from, const std::string &to);

// Runs a directory function: 7139h/713Ah/713Bh (classic 39h/3Ah/3Bh when long
// names are off, fail or answer 7100h), 3900h, 3A00h, 3B00h. 0 or -1.
int dir_function_lfn(const std::string &path, uint16_t function);

// Cuts the file at the current position (a write of 0 bytes); the DOS result (0 = done).
uint16_t truncate_here(uint16_t handle);

uint16_t ioctl_get_info(uint16_t handle);                // 4400h word, 0 on failure
uint16_t ioctl_set_info(uint16_t handle, uint16_t info); // 4401h: 0 or the DOS error
bool handle_is_device(uint16_t handle);

// APPEND's path search switched off around an operation: the old state
// (0 when APPEND is absent), and the state written back.
uint16_t append_suspend();
void append_restore(uint16_t old_state);
