// Starting a program: its tail in the shell's PSP, the two FCBs parsed
// from it, the context store parked, then DOS EXEC.
#include <algorithm>
#include <cstring>

#include "context_store.h"
#include "program_exec.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

constexpr uint16_t psp_fcb1 = 0x5C, psp_fcb2 = 0x6C, psp_tail = 0x80;
constexpr size_t psp_size = 0x100;
constexpr size_t max_psp_tail = 126; // and the CR: the PSP ends at FFh
constexpr size_t unopened_fcb = 16;  // what EXEC copies of each FCB
constexpr uint8_t carriage_return = 0x0D;

// The tail at PSP:80h: length, at most 126 characters, CR, and a NUL when
// there is room for it inside the PSP.
void put_tail(uint16_t psp, const char *tail)
{
    size_t len = std::min(std::strlen(tail), max_psp_tail);
    uint8_t area[psp_size - psp_tail] = {};
    area[0] = uint8_t(len);
    std::memcpy(area + 1, tail, len);
    area[1 + len] = carriage_return;
    size_t bytes = std::min(len + 3, sizeof area);
    mem::write_bytes(mem::make_far(psp, psp_tail), area, bytes);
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
    mem::write_bytes(mem::make_far(psp, psp_fcb1), &first, unopened_fcb);
    mem::write_bytes(mem::make_far(psp, psp_fcb2), &second, unopened_fcb);
}

} // namespace

dos::err exec_program(const std::string &program, const char *tail, uint16_t env_seg)
{
    uint16_t psp = machine::psp();
    put_tail(psp, tail);
    put_fcbs(psp, tail);
    context_park();
    dos::exec_block block;
    block.env_seg = env_seg;
    block.tail = mem::make_far(psp, psp_tail);
    block.fcb1 = mem::make_far(psp, psp_fcb1);
    block.fcb2 = mem::make_far(psp, psp_fcb2);
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    dos::err result = dos::exec(program.c_str(), block);
    context_unpark();
    return result;
}
