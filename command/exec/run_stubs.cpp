// The program-run Ctrl-Break stub and the int 2Eh stub.
#include "run_stubs.h"

namespace {
constexpr uint16_t carry_flag = 0x0001;
constexpr uint16_t int2e_not_done = 0xFFFF;
} // namespace

void program_break_stub(dos::regs &r) { r.flags |= carry_flag; }

void int2e_stub(dos::regs &r) { r.ax = int2e_not_done; }
