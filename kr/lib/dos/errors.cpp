// kr_errno, last_dos_error, the error texts and the map from DOS codes.
#include "dos_layer.h"

// Keeps the last failure as a C-style number and the DOS code behind it. A DOS code is translated
// by a table, then by two ranges, then by a default, while a refusal by the library itself stores
// its number with DOS code 0. Both setters return -1, so a caller can return their result
// directly. Nothing here clears the pair, so it is meaningful only after a routine has reported
// failure.
uint16_t kr_errno = 0;
uint16_t last_dos_error = 0;

namespace {

// The position is the error number, so entries must not move: e_nametoolong is 38 and finds
// "Filename too long". The last entry also answers every number beyond the table.
const char *const texts[error_text_count] = {
    "No Error",
    "Operation not permitted",
    "No such file or directory",
    "No such process",
    "Interrupted function call",
    "Input/output error",
    "No such device or address",
    "Arg list too long",
    "Exec format error",
    "Bad file descriptor",
    "No child processes",
    "Resource temporarily unavailable",
    "Not enough space",
    "Permission denied",
    "Bad address",
    "Unknown error",
    "Resource device",
    "File exists",
    "Improper link",
    "No such device",
    "Not a directory",
    "Is a directory",
    "Invalid argument",
    "Too many open files in system",
    "Too many open files",
    "Inappropriate I/O control operation",
    "Unknown error",
    "File too large",
    "No space left on device",
    "Invalid seek",
    "Read-only file system",
    "Too many links",
    "Broken pipe",
    "Domain error",
    "Result too large",
    "Unknown error",
    "Resource deadlock avoided",
    "Unknown error",
    "Filename too long",
    "No locks available",
    "Function not implemented",
    "Directory not empty",
    "Illegal byte sequence",
    "Unknown error",
};

// Searched in order, first match wins.
const uint8_t pairs[][2] = {
    {1, 22},   {2, 2},    {3, 2},    {4, 24},   {5, 13},   {6, 9},   {7, 12},   {8, 12},   {9, 12},
    {10, 7},   {11, 8},   {12, 22},  {13, 22},  {15, 2},   {16, 13}, {17, 18},  {18, 2},   {33, 13},
    {53, 2},   {65, 13},  {67, 2},   {80, 17},  {82, 13},  {83, 13}, {87, 22},  {89, 11},  {108, 13},
    {109, 32}, {112, 28}, {114, 9},  {128, 10}, {129, 10}, {130, 9}, {131, 22}, {132, 13}, {145, 41},
    {158, 13}, {161, 2},  {164, 11}, {167, 13}, {183, 17}, {206, 2}, {215, 11}, {24, 12},
};

} // namespace

const char *error_text(unsigned number) { return texts[number < error_text_count ? number : error_text_count - 1]; }

int dosmaperr(uint16_t code)
{
    last_dos_error = code;
    // Only the low byte is looked up, though last_dos_error keeps the whole code.
    const uint8_t low = uint8_t(code);
    for (const auto &p : pairs)
        if (p[0] == low) {
            kr_errno = p[1];
            return -1;
        }
    // Reached only when no pair matched: 32 becomes 13 here, but 24 has already become 12 through
    // its pair.
    if (low >= 19 && low <= 36)
        kr_errno = e_acces;
    else if (low >= 188 && low <= 202)
        kr_errno = 8;
    else
        kr_errno = e_inval;
    return -1;
}

int set_error(uint16_t number)
{
    kr_errno = number;
    last_dos_error = 0;
    return -1;
}
