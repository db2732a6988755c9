// BREAK, VERIFY, the switch character and the boot drive.
#include "machine_state.h"
#include "talmora/dos.h"

namespace dos {

uint8_t switch_char() { return '/'; }
uint8_t boot_drive() { return machine::st().boot_drive; }
bool get_verify() { return machine::st().verify_on != 0; }
void set_verify(bool on) { machine::st().verify_on = on; }
bool get_break() { return machine::st().break_on != 0; }
void set_break(bool on) { machine::st().break_on = on; }

}  // namespace dos
