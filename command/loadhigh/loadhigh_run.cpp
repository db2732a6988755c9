// One LOADHIGH or LOADFIX run: the regions found, the command line read,
// the memory where the program must not go taken, the program run, and
// everything given back and restored whatever happened.
#include "loadhigh.h"
#include "message_errors.h"
#include "program_exec.h"
#include "resident.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

loadhigh_state loadhigh;

namespace {

constexpr uint16_t last_fit = 0x02;
constexpr uint16_t low_area_end = 0x2000, video_start = 0xA000;

// The tables made afresh; a shell loaded in the first 128 KB (or high)
// first moves its parked context block to the top of memory, through an
// EXEC that cannot succeed, under last fit.
int loadhigh_prepare()
{
    loadhigh.regions.clear();
    loadhigh.blocked.clear();
    loadhigh.l_text.clear();
    loadhigh.l_given = 0;
    loadhigh.shrink = 0;
    loadhigh.high_first = 1;
    uint16_t shell = shell_image_segment();
    if (shell >= video_start || shell < low_area_end) {
        dos::set_strategy(last_fit);
        exec_program(";=/", "", 0);
    }
    return umb_regions_scan();
}

} // namespace

void loadhigh_report(int code)
{
    switch (code) {
    case loadhigh_ok:
    case loadhigh_reported: return;
    case loadhigh_not_found: report_file_not_found(); return;
    case loadhigh_chain_corrupt: report_mcb_chain_corrupt(); return;
    case loadhigh_no_memory: report_out_of_memory(); return;
    case loadhigh_syntax: report_syntax_error(); return;
    default: report_error_without_text(code); return;
    }
}

int loadhigh_run(const char *arguments)
{
    uint8_t link = dos::get_umb_link();
    uint16_t strategy = dos::get_strategy();
    uint8_t parking = context_parking;
    int result = loadhigh_prepare();
    std::string program, tail, found;
    if (!result) result = loadhigh_parse(arguments, program, tail);
    if (!result) {
        found = search_path(program);
        if (found.empty()) result = loadhigh_not_found;
    }
    if (!result) result = loadhigh.loadfix ? loadfix_block_low() : umb_block_others();
    if (!result) {
        dos::err e = exec_program(found, tail.c_str(), 0);
        fetch_exit_code(e);
        result = e;
    }
    for (uint16_t seg : loadhigh.blocked)
        if (seg) dos::free(seg);
    loadhigh.blocked.clear();
    loadhigh.regions.clear();
    dos::set_umb_link(link);
    dos::set_strategy(strategy);
    context_parking = parking;
    loadhigh_report(result);
    return result;
}

int builtin_loadhigh(const char *arguments)
{
    loadhigh.loadfix = 0;
    return loadhigh_run(arguments) ? status_failed : status_done;
}

int builtin_loadfix(const char *arguments)
{
    loadhigh.loadfix = 1;
    return loadhigh_run(arguments) ? status_failed : status_done;
}
