// Interrupt vectors, native handlers, and Ctrl-C / Ctrl-Break from SIGINT
// and SIGQUIT to the program's int 23h.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/psp.h"
#include "talmora/vector_table.h"

namespace machine {

namespace {
dos::native_handler handlers[256];
int my_slot = -1;
volatile sig_atomic_t break_pending = 0;
volatile sig_atomic_t break_echoed = 0; // the terminal showed the "^C" itself
volatile sig_atomic_t in_exec = 0;
}

// This process's slot of native-handler addresses; a slot of a process that
// has ended is taken over.
static int slot()
{
    state &s = st();
    if (my_slot >= 0 && s.native_slot_pid[my_slot] == getpid()) return my_slot;
    pid_t me = getpid();
    for (unsigned k = 0; k < native_slots; k++) {
        pid_t owner = s.native_slot_pid[k];
        if (owner == me || owner == 0 || (kill(owner, 0) != 0 && errno == ESRCH)) {
            s.native_slot_pid[k] = me;
            my_slot = int(k);
            return my_slot;
        }
    }
    return -1;
}

// The native handler of this process that a vector value leads to, if any.
static dos::native_handler handler_at(mem::far_ptr v)
{
    if (my_slot < 0 || v.seg != uint16_t(native_seg + 0x40 * my_slot) || (v.off & 3) || v.off >= 0x400) return nullptr;
    if (st().native_slot_pid[my_slot] != getpid()) return nullptr;
    return handlers[v.off / 4];
}

bool default_interrupt(uint8_t n, dos::regs &r);

bool call_interrupt(uint8_t n, dos::regs &r)
{
    mem::far_ptr v = dos::get_vector(n);
    if (dos::native_handler fn = handler_at(v)) {
        fn(r);
        return true;
    }
    if (v.seg == bios_seg && (v.off == iret_stub_off || (n == 0x33 && v.off == mouse_entry_off)))
        return default_interrupt(n, r);
    if (v.seg == ems::driver_seg && v.off == ems::entry_off && ems::installed()) { // the EMS driver's entry
        ems::service(r);
        return true;
    }
    return false;
}

void set_exec_wait(bool waiting) { in_exec = waiting; }

namespace {
bool ending = false;
}

bool program_ending() { return ending; }

void end_program(uint8_t type, uint8_t code)
{
    state &s = st();
    s.term_pid = getpid();
    s.term_type = type;
    // DOS goes on at the PSP's terminate address; one that leads to a handler
    // of this program (a command shell that is its own parent) runs it once.
    if (!ending) {
        ending = true;
        mem::far_ptr back = ivt::unpack(mem::peek32(mem::make_far(s.current_psp, psp::terminate_at)));
        if (dos::native_handler fn = handler_at(back)) {
            dos::regs r;
            r.ax = code;
            fn(r);
        }
    }
    std::exit(code);
}

// Ends the program as DOS does after int 23h asked for it: termination type 1.
[[noreturn]] static void break_terminate() { end_program(1, 0); }

void poll_break()
{
    if (!break_pending) return;
    break_pending = 0;
    std::fflush(stdout);
    bios::echo_break(break_echoed);
    break_echoed = 0;
    dos::regs r;
    if (dos::native_handler fn = handler_at(dos::get_vector(0x23))) {
        fn(r);
        if (r.flags & 1) break_terminate();
        return;
    }
    break_terminate();
}

// With BREAK ON, DOS looks for Ctrl-C in most of its calls, not only the character ones.
void break_check_point()
{
    if (st().break_on) poll_break();
}

// A Ctrl-C read from the console input counts as a break at once.
void raise_break()
{
    break_pending = 1;
    poll_break();
}

// A Ctrl-C typed on a terminal in line mode that echoes control
// characters already shows "^C" there; DOS's echo then adds only the line end.
static bool terminal_echoed_break(const siginfo_t *info)
{
    struct termios t;
    return info && info->si_code == SI_KERNEL && tcgetattr(0, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO)
        && (t.c_lflag & ECHOCTL);
}

static void on_break_signal(int sig, siginfo_t *info, void *)
{
    if (sig == SIGQUIT) {
        // Ctrl-Break: the BIOS notes it at 40:71h bit 7.
        bios::data().break_flag |= bios::break_pressed;
    }
    if (in_exec) return; // the program running in EXEC gets it; its parent waits
    if (handler_at(dos::get_vector(0x23))) {
        break_pending = 1;
        break_echoed = sig == SIGINT && terminal_echoed_break(info);
        return;
    }
    // No handler of this program: DOS's default ends it, seen by the parent as type 1.
    signal(sig, SIG_DFL);
    raise(sig);
}

void start_signals()
{
    struct sigaction sa = {};
    sa.sa_sigaction = on_break_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO; // no restart: a waiting read returns so the break is seen at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
}

} // namespace machine

namespace dos {

void set_vector(uint8_t n, mem::far_ptr target) { mem::poke32(ivt::entry(n), ivt::pack(target)); }

mem::far_ptr get_vector(uint8_t n) { return ivt::unpack(mem::peek32(ivt::entry(n))); }

mem::far_ptr native_address(uint8_t n, native_handler fn)
{
    int k = machine::slot();
    if (k < 0) {
        std::fputs("machine: too many programs with native interrupt handlers\n", stderr);
        return mem::far_ptr{};
    }
    machine::handlers[n] = fn;
    return mem::make_far(uint16_t(machine::native_seg + 0x40 * k), uint16_t(4 * n));
}

void set_vector_native(uint8_t n, native_handler fn)
{
    mem::far_ptr at = native_address(n, fn);
    if (at.seg) set_vector(n, at);
}

} // namespace dos
