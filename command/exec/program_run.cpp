// External commands: a drive change, or a program found along the current
// directory and PATH, run through DOS EXEC with its tail in the PSP.
// Batch files, CMDLINE for long tails and swapping come with the parts
// that own them.
#include <cstring>

#include "environment.h"
#include "full_paths.h"
#include "line_stages.h"
#include "loop_state.h"
#include "message_errors.h"
#include "messages.h"
#include "path_reports.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

uint16_t errorlevel = 0;
int16_t exit_reason = 0;
uint8_t exit_report = 0;

namespace {

constexpr size_t max_path = 260;
constexpr uint16_t psp_tail = 0x80, psp_fcb1 = 0x5C, psp_fcb2 = 0x6C;
constexpr size_t max_psp_tail = 126;

bool is_plain_file(const std::string &name)
{
    uint16_t attr = 0;
    return dos::get_attributes(name.c_str(), attr) == 0 && !(attr & (dos::attr_directory | dos::attr_volume));
}

// name, or name.COM, name.EXE, name.BAT when its last part has no extension.
std::string first_candidate(const std::string &name)
{
    size_t part = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    bool has_ext = dot != std::string::npos && (part == std::string::npos || dot > part);
    if (has_ext) return is_plain_file(name) ? name : "";
    for (const char *ext : {".COM", ".EXE", ".BAT"})
        if (is_plain_file(name + ext)) return name + ext;
    return "";
}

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

// /Z: message 248 with the exit code, the reason and the reason's text.
void report_exit_code()
{
    if (!exit_report) return;
    std::string reason = "Unknown";
    if (exit_reason >= -1 && exit_reason <= 3)
        message_line(exit_reason < 0 ? 249 : unsigned(250 + exit_reason), reason);
    show_message(248, unsigned(errorlevel), unsigned(uint16_t(exit_reason)), reason);
}

void set_exit_code(dos::err result)
{
    if (result) {
        exit_reason = -1;
        errorlevel = result;
        return;
    }
    uint16_t code = dos::get_return_code();
    exit_reason = int16_t(code >> 8);
    if (exit_reason == 1 || exit_reason == 2) ctrl_c_count = 1;
    errorlevel = ctrl_c_count && (code & 0xFF) == 0 ? 95 : code & 0xFF;
}

void fetch_exit_code(dos::err result)
{
    set_exit_code(result);
    report_exit_code();
}

dos::err exec_program(const std::string &program, const char *tail)
{
    uint16_t psp = machine::psp();
    size_t len = std::min(std::strlen(tail), max_psp_tail);
    uint8_t *area = mem::at(mem::make_far(psp, psp_tail), 128);
    if (!area) return 8;
    area[0] = uint8_t(len);
    std::memcpy(area + 1, tail, len);
    area[1 + len] = '\r';
    if (len + 2 < 128) area[2 + len] = 0; // the NUL only where it fits in the PSP
    dos::exec_block block;
    block.env_seg = 0;
    block.tail = mem::make_far(psp, psp_tail);
    block.fcb1 = mem::make_far(psp, psp_fcb1);
    block.fcb2 = mem::make_far(psp, psp_fcb2);
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    return dos::exec(program.c_str(), block);
}

} // namespace

std::string search_path(const std::string &name)
{
    if (name.size() >= max_path) return "";
    std::string found = first_candidate(name);
    bool searchable = !(name.size() >= 2 && name[1] == ':') && name[0] != '\\' && name[0] != '/';
    std::string path;
    if (found.empty() && searchable && env_get("PATH", path)) {
        size_t at = 0;
        while (found.empty() && at <= path.size()) {
            size_t end = path.find(';', at);
            if (end == std::string::npos) end = path.size();
            std::string dir = path.substr(at, end - at);
            at = end + 1;
            if (dir.empty()) continue;
            char last = dir.back();
            if (last != '\\' && last != '/' && last != ':') dir += '\\';
            if (dir.size() + name.size() >= max_path) continue;
            found = first_candidate(dir + name);
        }
    }
    if (found.empty()) return "";
    std::string full = canonical_path(found);
    if (full.empty()) report_file_error(found.c_str());
    return full;
}

void run_program(const std::string &name, const char *tail)
{
    if (name.size() == 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) {
        change_drive(name[0]);
        return;
    }
    if (name.empty() || name.find_first_of("?*") != std::string::npos) {
        report_bad_command(name.c_str());
        return;
    }
    std::string program = search_path(name);
    std::string ext = extension_of(program);
    if (program.empty() || (ext != ".COM" && ext != ".EXE" && ext != ".BAT")) {
        report_bad_command(name.c_str());
        return;
    }
    if (ext == ".BAT") {
        report_not_implemented(); // batch files are not built yet
        return;
    }
    fetch_exit_code(exec_program(program, tail));
}
