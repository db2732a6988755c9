// External commands: a drive change, a batch file, or a program run
// through EXEC with the shell's own state put aside around it.
#include <cstring>

#include "batch.h"
#include "environment.h"
#include "loop_state.h"
#include "message_errors.h"
#include "path_reports.h"
#include "program_exec.h"
#include "resident.h"
#include "shell.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

namespace {

// The longest tail a program gets whole in its PSP; a longer one also goes to CMDLINE.
constexpr size_t max_plain_tail = 125;
constexpr uint8_t iret_opcode = 0xCF;
constexpr uint8_t break_vector = 0x23, int2e_vector = 0x2E;

bool is_drive_change(const std::string &name)
{
    char c = char(name.size() == 2 ? name[0] | 0x20 : 0);
    return name.size() == 2 && name[1] == ':' && c >= 'a' && c <= 'z';
}

// The text from the last '.' of the last component, upper-cased; "" when none.
std::string extension_of(const std::string &name)
{
    size_t part = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (part != std::string::npos && dot < part)) return "";
    std::string ext = name.substr(dot);
    for (char &c : ext)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return ext;
}

// The vectors a program runs with: Ctrl-Break ends it; a permanent shell
// hooks int 2Eh once when nothing else has.
void hook_vectors()
{
    dos::set_vector_native(break_vector, program_break_stub);
    if (!may_terminate && mem::peek8(dos::get_vector(int2e_vector)) == iret_opcode)
        dos::set_vector_native(int2e_vector, int2e_stub);
}

void run_found_program(const std::string &program, const std::string &typed, const char *tail)
{
    if (std::strlen(tail) > max_plain_tail && env_set_report("CMDLINE", (typed + tail).c_str()) != 0) return;
    if (!keep_messages) strings_release();
    hook_vectors();
    dos::err result = exec_program(program, tail, 0);
    dos::set_vector_native(break_vector, count_ctrl_c);
    env_clear_tail(0);
    fetch_exit_code(result);
}

} // namespace

void run_program(const std::string &name, const char *tail)
{
    if (is_drive_change(name)) {
        change_drive(name[0]);
        return;
    }
    if (name.find_first_of("?*") != std::string::npos) {
        report_bad_command(name.c_str());
        return;
    }
    error_number = 0;
    std::string found = search_path(name);
    std::string ext = extension_of(found);
    if (found.empty() || (ext != ".BAT" && ext != ".EXE" && ext != ".COM")) {
        report_bad_command(name.c_str());
        return;
    }
    if (ext == ".BAT")
        batch_start(found, name, tail);
    else
        run_found_program(found, name, tail);
    env_set(0, "CMDLINE", nullptr);
}
