// What the library reads but the application owns and fills at its
// start: its directories, the PATH value, the INI file's path, and the
// confirmation flags of the current operation.
#pragma once
#include <cstdint>

extern const char *temp_directory; // TEMP, or program_directory when TEMP is not set
extern const char *path_value;     // PATH, or null
extern char program_directory[80]; // argument 0 without its file name
extern char config_directory[80];  // where kr.ini, cfgdos and the history file live
extern char ini_path[80];          // config_directory joined with "kr.ini"

// confirm_flags
constexpr uint8_t confirm_read_only = 0x01, confirm_system = 0x02, confirm_subdirectories = 0x04,
                  confirm_every_file = 0x10;
extern uint8_t confirm_flags;
