// Starting a program: the country record forgotten, its tail in the
// shell's PSP, the two FCBs parsed from it, the context store parked, then
// DOS EXEC.
#include <algorithm>
#include <cstring>

#include "context_store.h"
#include "country_info.h"
#include "loop_state.h"
#include "program_exec.h"
#include "resident.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

uint8_t context_parking = 1;

namespace {

constexpr uint8_t carriage_return = 0x0D;

// The tail at PSP:80h: length, at most 126 characters, CR, and a NUL when
// there is room for it inside the PSP (the CR of a full tail is its last byte).
void put_tail(uint16_t psp, const char *tail)
{
    size_t len = std::min<size_t>(std::strlen(tail), psp::tail_max);
    uint8_t area[psp::bytes - psp::tail_length_at] = {};
    area[0] = uint8_t(len);
    std::memcpy(area + 1, tail, len);
    area[1 + len] = carriage_return;
    size_t bytes = std::min(len + 3, sizeof area);
    mem::write_bytes(psp::tail_record(psp), area, bytes);
}

void blank_fcb(dos::fcb_record &fcb)
{
    std::memset(&fcb, 0, sizeof fcb);
    std::memset(fcb.name, ' ', sizeof fcb.name);
    std::memset(fcb.ext, ' ', sizeof fcb.ext);
}

// The first two names of the tail as unopened FCBs at PSP:5Ch and PSP:6Ch.
void put_fcbs(uint16_t psp, const char *tail)
{
    dos::fcb_record first, second;
    blank_fcb(first);
    blank_fcb(second);
    size_t used = 0, unused = 0;
    if (dos::parse_filename(tail, dos::parse_skip_separators, first, used) != dos::parse_bad_drive)
        dos::parse_filename(tail + used, dos::parse_skip_separators, second, unused);
    mem::write_bytes(mem::make_far(psp, psp::fcb1_at), &first, psp::fcb_bytes);
    mem::write_bytes(mem::make_far(psp, psp::fcb2_at), &second, psp::fcb_bytes);
}

} // namespace

dos::err exec_program(const std::string &program, const char *tail, uint16_t env_seg)
{
    nls_forget(); // read again after the program, which may change the country
    uint16_t psp = machine::psp();
    put_tail(psp, tail);
    put_fcbs(psp, tail);
    if (context_parking) context_park();
    dos::exec_block block;
    block.env_seg = env_seg;
    block.tail = psp::tail_record(psp);
    block.fcb1 = mem::make_far(psp, psp::fcb1_at);
    block.fcb2 = mem::make_far(psp, psp::fcb2_at);
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    dos::err result =
        xms_swap_active() && swap_choice == 1 ? swap_exec(program, block) : dos::exec(program.c_str(), block);
    context_unpark();
    return result;
}
