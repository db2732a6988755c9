// Interrupt vectors, native handlers, and Ctrl-C / Ctrl-Break from SIGINT
// and SIGQUIT to the program's int 23h.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace machine {

namespace {
dos::native_handler handlers[256];
volatile sig_atomic_t break_pending = 0;
volatile sig_atomic_t in_exec = 0;
}

static mem::far_ptr native_address(uint8_t n) { return mem::make_far(bios_seg, uint16_t(native_stub_off + 4 * n)); }

// The native handler of this process that vector n leads to, if any.
static dos::native_handler own_handler(uint8_t n) {
    mem::far_ptr v = dos::get_vector(n);
    mem::far_ptr mine = native_address(n);
    if (v.seg != mine.seg || v.off != mine.off || st().native_pid[n] != getpid())
        return nullptr;
    return handlers[n];
}

bool call_interrupt(uint8_t n, dos::regs &r) {
    if (dos::native_handler fn = own_handler(n)) {
        fn(r);
        return true;
    }
    return false;
}

void set_exec_wait(bool waiting) { in_exec = waiting; }

// Ends the program as the default int 23h does: termination type 1.
[[noreturn]] static void break_terminate() {
    state &s = st();
    s.term_pid = getpid();
    s.term_type = 1;
    std::exit(0);
}

// Runs int 23h for a pending Ctrl-C: a native handler returning carry set
// ends the program; one without carry lets the interrupted call go on.
void deliver_break() {
    if (!break_pending)
        return;
    break_pending = 0;
    dos::regs r;
    if (dos::native_handler fn = own_handler(0x23)) {
        fn(r);
        if (r.flags & 1)
            break_terminate();
        return;
    }
    break_terminate();
}

bool break_was_pending() { return break_pending != 0; }

static void on_break_signal(int sig) {
    if (in_exec)
        return;     // the child in EXEC gets it; the parent waits
    if (own_handler(0x23)) {
        break_pending = 1;
        return;
    }
    // No handler of this program: DOS's default ends it, seen by the parent as type 1.
    signal(sig, SIG_DFL);
    raise(sig);
}

void start_signals() {
    struct sigaction sa = {};
    sa.sa_handler = on_break_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // interrupt a waiting read so the break is seen at once
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGQUIT, &sa, nullptr);
}

}  // namespace machine

namespace dos {

void set_vector(uint8_t n, mem::far_ptr target) {
    mem::poke32(mem::make_far(0, uint16_t(4 * n)), uint32_t(target.seg) << 16 | target.off);
}

mem::far_ptr get_vector(uint8_t n) {
    uint32_t v = mem::peek32(mem::make_far(0, uint16_t(4 * n)));
    return mem::make_far(uint16_t(v >> 16), uint16_t(v));
}

void set_vector_native(uint8_t n, native_handler fn) {
    machine::handlers[n] = fn;
    machine::st().native_pid[n] = getpid();
    set_vector(n, machine::native_address(n));
}

}  // namespace dos
