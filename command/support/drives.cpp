// Drives: letters and numbers, current directories.
#include "drives.h"

#include "shell.h"

std::string drive_letter_string(char letter) { return std::string(1, letter); }

std::string current_dir_of(uint8_t drive, size_t size)
{
    if (size < 64) {
        set_error(error_out_of_range);
        return "";
    }
    std::string dir;
    if (dos::err e = dos::get_cwd(drive, dir)) {
        set_dos_error(e);
        return "";
    }
    char letter = char('A' + (drive == 0 ? dos::get_drive() : drive - 1));
    std::string out = std::string(1, letter) + ":\\" + dir;
    if (out.size() + 1 > size) {
        set_error(error_out_of_range);
        return "";
    }
    return out;
}

static bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string drive_current_dir(int drive)
{
    int number;
    if (is_letter(drive))
        number = (drive & ~0x20) - 'A' + 1;
    else if (drive >= 0 && drive <= 32)
        number = drive;
    else {
        set_error(error_invalid_drive);
        return "";
    }
    std::string dir = current_dir_of(uint8_t(number), 512);
    if (dir.empty() && error_number != error_out_of_range) set_error(error_invalid_drive);
    return dir;
}

int drive_number(int drive)
{
    if (drive == 0) return dos::get_drive();
    if (is_letter(drive)) return (drive & ~0x20) - 'A';
    return drive - 1;
}
