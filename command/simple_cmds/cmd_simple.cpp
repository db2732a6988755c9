// REM, EXIT and CLS.
#include "command_table.h"
#include "loop_state.h"
#include "shell.h"
#include "talmora/bios.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

int builtin_rem(const char *) { return status_done; }

int builtin_exit(const char *)
{
    exit_requested = 1;
    return status_done;
}

int builtin_cls(const char *)
{
    crt::fputc('\f', crt::c_stdout);
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    uint16_t info = 0;
    // only a real screen: a character device that is neither NUL nor the clock
    if (dos::ioctl_get_info(1, info) == 0
        && (info & (dos::info_device | dos::info_nul | dos::info_clock)) == dos::info_device) {
        dos::regs r;
        r.ax = 0x0600;
        r.bx = 0x0700;
        r.cx = 0;
        r.dx = uint16_t((bios::rows() - 1) << 8 | ((bios::columns() - 1) & 0xFF));
        machine::call_interrupt(0x10, r);
        bios::set_cursor(0, 0);
    }
    return status_done;
}
