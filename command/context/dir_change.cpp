// PUSHD and POPD change drive and directory with CDD itself, reached
// through the command table.
#include "dir_change.h"

#include "command_table.h"
#include "shell.h"

int change_drive_and_dir(const char *arguments)
{
    const command_entry *cdd = find_command("CDD");
    return cdd ? cdd->handler(arguments) : status_failed;
}

int change_to_directory(const std::string &dir) { return change_drive_and_dir(("\"" + dir + "\"").c_str()); }
