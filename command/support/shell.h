// Shell state and types shared by the shell's modules: the long-name switch,
// the runtime error number, command status codes and the search record.
#pragma once
#include <cstdint>

#include "talmora/dos.h"

// ---- shell state -------------------------------------------------------------

// Long-name services in use; recomputed from LFN before every command line
// (on unless the value begins with 'N' or 'n').
extern uint8_t lfn_enabled;

// Status of an internal command.
enum command_status : int {
    status_done = 0,
    status_usage = 1,  // usage or switch error
    status_failed = 2, // not found or failed
    status_interrupted = 3,
    status_no_memory = 4,
};

// ---- runtime error number ------------------------------------------------------

// The error number the library routines set on failure, beside the DOS code
// it came from (0 when the failure was not a DOS one).
extern int error_number;
extern uint16_t last_dos_error;

enum error_code : int {
    error_none = 0,
    error_invalid_function = 1,
    error_no_file = 2, // no such file or directory
    error_no_path = 3,
    error_too_many_files = 4,
    error_access_denied = 5,
    error_bad_handle = 6,
    error_no_memory = 8,
    error_bad_environment = 10,
    error_bad_format = 11,
    error_invalid_access = 12,
    error_invalid_drive = 15,
    error_not_same_device = 17,
    error_invalid_argument = 19,
    error_no_exec = 20,
    error_io = 21, // a device or medium failed
    error_out_of_range = 34,
    error_exists = 35,
};

// The error number of a DOS error code (codes 89 and above give -1).
int error_from_dos(uint16_t dos_code);
// Sets error_number from a DOS code and keeps the code; returns -1.
int set_dos_error(uint16_t dos_code);
// Sets error_number (no DOS code behind it); returns -1.
int set_error(int number);

// ---- search record -----------------------------------------------------------------

// A DOS search record extended for long names. Its head has the layout of
// the 4Eh/4Fh transfer area, so the classic search runs on it directly.
#pragma pack(push, 1)
struct find_record {
    uint8_t reserved[21]; // classic search state; long-name search: creation/access times
    uint8_t attr;
    uint16_t time; // last write, DOS packed
    uint16_t date;
    uint32_t size;
    char name[260]; // short name (classic) or long name (long-name search)
    uint16_t lfn_handle;
    uint8_t lfn_search; // 1 while the record belongs to a long-name search
};
#pragma pack(pop)
static_assert(sizeof(find_record) == 21 + 1 + 2 + 2 + 4 + 260 + 2 + 1);

// ---- memory-block mode word (block_alloc_tagged) ---------------------------------------

enum block_mode : uint16_t {
    block_first_fit = 0x00,
    block_best_fit = 0x01,
    block_last_fit = 0x02,
    block_keep_strategy = 0x0F, // leave the allocation strategy untouched
    block_largest = 0x10,       // allocate nothing, return the largest free size
    // Upper-memory bits as DOS 5801h reads them; either one links the UMB chain for the call.
    block_upper_only = 0x40,
    block_upper_first = 0x80,
};
