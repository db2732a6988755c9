// The application's facts the library reads, empty until it fills them.
#include "app_facts.h"

const char *temp_directory = "";
const char *path_value = nullptr;
char program_directory[80];
char config_directory[80];
char ini_path[80];
uint8_t confirm_flags = 0;
