// Temporary files are created with create-new semantics, so a name that
// came into being meanwhile is never truncated or shared.
#include "temp_files.h"

#include <cstdio>

#include "environment.h"
#include "message_errors.h"
#include "path_reports.h"
#include "shell.h"
#include "talmora/dos.h"

namespace {

// Finds an unused name by counting up from CMD0 and creates the file at once, so the name is taken
// before the caller sees it. temp_file tries one directory after another through temp_file_in,
// where an empty string means "go on to the next". The files are handed over closed, and
// temp_file_delete removes them by name.
constexpr unsigned last_counter = 0xFFFE;

bool exists(const std::string &name)
{
    uint16_t attr = 0;
    if (lfn_enabled) {
        dos::err e = dos::lfn_get_attributes(name.c_str(), attr);
        // Only "unsupported" falls through to the classic call; another error already means that
        // the name was not found.
        if (e != dos::lfn_unsupported) return e == 0;
    }
    return dos::get_attributes(name.c_str(), attr) == 0;
}

// Creates name, failing when it exists; the file is closed again.
bool create_exclusive(const std::string &name)
{
    constexpr uint16_t create_only = 0x10, write_only = 1;
    uint16_t handle = 0, taken = 0;
    dos::err e = dos::lfn_unsupported;
    if (lfn_enabled) e = dos::lfn_ext_open(name.c_str(), write_only, 0, create_only, handle, taken);
    if (e == dos::lfn_unsupported) e = dos::create_new(name.c_str(), 0, handle);
    if (e) return false;
    dos::close(handle);
    return true;
}

} // namespace

std::string temp_file_in(const char *directory, const char *extension)
{
    std::string base = full_path_or_report(directory && *directory ? directory : ".");
    if (base.empty()) return "";
    if (base.back() != '\\') base += '\\';
    for (unsigned counter = 0; counter <= last_counter; counter++) {
        char name[16];
        // The longest name is "CMDfffe", seven characters, which fits both the buffer and a
        // classic eight-character name.
        std::snprintf(name, sizeof name, "CMD%x", counter);
        std::string full = base + name + (extension ? extension : "");
        if (exists(full)) continue;
        // A failed create ends the search in this directory instead of trying further counters, so
        // an unwritable directory costs one attempt.
        return create_exclusive(full) ? full : "";
    }
    return "";
}

std::string temp_file()
{
    for (const char *variable : {"TEMP", "TMP", "TEMPDIR", "TMPDIR"}) {
        std::string dir;
        if (!env_get(variable, dir) || dir.empty()) continue;
        std::string name = temp_file_in(dir.c_str(), nullptr);
        if (!name.empty()) return name;
    }
    for (const char *dir : {"\\TEMP", "\\TMP", "."}) {
        std::string name = temp_file_in(dir, nullptr);
        if (!name.empty()) return name;
    }
    uint8_t boot = dos::boot_drive();
    // Drive 3 gives 'A' + 3 - 1 = 'C'; a number outside 1 to 26 also falls back to 'C'.
    std::string root = std::string(1, char(boot >= 1 && boot <= 26 ? 'A' + boot - 1 : 'C')) + ":\\";
    std::string name = temp_file_in(root.c_str(), nullptr);
    if (name.empty()) report_no_temp_file();
    return name;
}

void temp_file_delete(std::string &name)
{
    if (name.empty()) return;
    dos::err e = dos::lfn_unsupported;
    if (lfn_enabled) e = dos::lfn_delete_file(name.c_str());
    if (e) dos::delete_file(name.c_str());
    name.clear();
}
