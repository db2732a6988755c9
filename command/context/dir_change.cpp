// The change of drive and directory that PUSHD and POPD share with CDD.
#include "dir_change.h"

#include <string>

#include "arguments.h"
#include "context_store.h"
#include "file_services.h"
#include "message_errors.h"
#include "path_reports.h"
#include "shell.h"

namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

int change_drive_and_dir(const char *arguments)
{
    std::string path = skip_delimiters(arguments);
    trim_trailing_delimiters(path);
    std::string given = path;
    while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
    last_dir_save();
    if (path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0])) {
        if (change_drive(path[0])) return status_usage;
        if (path.size() == 2) return status_done;
    }
    if (dir_function_lfn(path, 0x713B) != 0) {
        show_error(23, "CDD", given.c_str());
        return status_usage;
    }
    return status_done;
}
