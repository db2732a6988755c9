// The small resident handlers: the Ctrl-C counter, the program-run
// Ctrl-Break stub, the int 2Eh stub and the /F auto-fail entry.
#include "loop_state.h"
#include "resident.h"
#include "talmora/critical_error.h"

namespace {
constexpr uint16_t carry_flag = 0x0001;
constexpr uint16_t int2e_not_done = 0xFFFF;
} // namespace

void count_ctrl_c(dos::regs &r)
{
    ctrl_c_count = uint16_t(ctrl_c_count + 1);
    r.flags &= uint16_t(~carry_flag); // the interrupted work goes on
}

void program_break_stub(dos::regs &r) { r.flags |= carry_flag; }

void int2e_stub(dos::regs &r) { r.ax = int2e_not_done; }

void auto_fail_critical(dos::regs &r) { r.ax = uint16_t((r.ax & 0xFF00) | critical::answer_fail); }
