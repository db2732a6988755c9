// BREAK, VERIFY, the switch character, the boot drive and the DOS version.
#include "fs_state.h"
#include "machine_state.h"
#include "talmora/dos.h"

namespace dos {

// Answers queries about the DOS version, switch character, boot drive and the VERIFY and BREAK
// flags. The version is a fixed 7.10 and the true version forwards to it, so the two agree; both
// flags live in the machine state.
version_info get_version()
{
    version_info v;
    v.major = 7;
    v.minor = 10;
    v.oem = 0xFD;
    return v;
}

version_info get_true_version() { return get_version(); }

mem::far_ptr kernel_version_text() { return mem::make_far(machine::dos_data_seg, machine::kernel_text_offset); }

uint8_t switch_char() { return '/'; }
// The stored drive number is one lower than the one returned: a stored 2 comes back as 3.
uint8_t boot_drive() { return uint8_t(fs::state().boot_drive + 1); }
bool get_verify() { return machine::st().verify_on != 0; }
void set_verify(bool on) { machine::st().verify_on = on; }
bool get_break() { return machine::st().break_on != 0; }
void set_break(bool on) { machine::st().break_on = on; }

} // namespace dos
