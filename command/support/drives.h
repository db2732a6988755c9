// Drives: letters and numbers, current directories, selecting a drive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

std::string drive_letter_string(char letter);

// "X:\DIR" of drive (0 = current, 1 = A:) from DOS 47h; size is the room the
// caller allows, NUL included. "" with error_number set: out of range for a
// size under 64 or a longer result, else the DOS error.
std::string current_dir_of(uint8_t drive, size_t size = 512);

// Drive as a letter (either case) or a number 0-32 (0 = current).
// "" with error_number = invalid drive for anything else or a DOS failure.
std::string drive_current_dir(int drive);

// 0-based drive: 0 gives the current drive, a letter its position, n (1-32) gives n - 1.
int drive_number(int drive);
