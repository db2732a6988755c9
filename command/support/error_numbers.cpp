// Runtime error number: DOS error codes turned into the library's error numbers.
#include "shell.h"

int error_number = 0;
uint16_t last_dos_error = 0;

namespace {

// Index: DOS error code 0-88. Codes 19-31 and 34-39 are the critical-error
// and medium codes; the network codes 50-72 all mean access refused.
const signed char dos_error_table[89] = {
    /*  0 */ error_none,
    error_invalid_function,
    error_no_file,
    error_no_file,
    /*  4 */ error_too_many_files,
    error_access_denied,
    error_bad_handle,
    error_no_memory,
    /*  8 */ error_no_memory,
    error_no_memory,
    error_bad_environment,
    error_bad_format,
    /* 12 */ error_invalid_access,
    error_invalid_argument,
    error_invalid_argument,
    error_invalid_drive,
    /* 16 */ error_access_denied,
    error_not_same_device,
    error_no_file,
    error_access_denied,
    /* 20 */ error_io,
    error_io,
    error_io,
    error_io,
    /* 24 */ error_io,
    error_io,
    error_io,
    error_io,
    /* 28 */ error_io,
    error_io,
    error_io,
    error_io,
    /* 32 */ error_access_denied,
    error_access_denied,
    error_io,
    error_io,
    /* 36 */ error_io,
    error_invalid_argument,
    error_io,
    error_io,
    /* 40 */ error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    /* 44 */ error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    /* 48 */ error_invalid_argument,
    error_invalid_argument,
    error_access_denied,
    error_access_denied,
    /* 52 */ error_access_denied,
    error_no_file,
    error_access_denied,
    error_access_denied,
    /* 56 */ error_access_denied,
    error_access_denied,
    error_access_denied,
    error_access_denied,
    /* 60 */ error_access_denied,
    error_access_denied,
    error_access_denied,
    error_access_denied,
    /* 64 */ error_access_denied,
    error_access_denied,
    error_access_denied,
    error_no_file,
    /* 68 */ error_access_denied,
    error_access_denied,
    error_access_denied,
    error_access_denied,
    /* 72 */ error_access_denied,
    error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    /* 76 */ error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    error_invalid_argument,
    /* 80 */ error_exists,
    error_invalid_argument,
    error_access_denied,
    error_io,
    /* 84 */ error_no_memory,
    error_exists,
    error_access_denied,
    error_invalid_argument,
    /* 88 */ error_io,
};

} // namespace

int error_from_dos(uint16_t dos_code)
{
    if (dos_code >= sizeof dos_error_table) return -1;
    return dos_error_table[dos_code];
}

int set_dos_error(uint16_t dos_code)
{
    last_dos_error = dos_code;
    error_number = error_from_dos(dos_code);
    return -1;
}

int set_error(int number)
{
    error_number = number;
    return -1;
}
