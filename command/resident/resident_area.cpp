// The resident values: the PSP fields the shell takes over and gives back,
// its block, and the terminate handler the PSP's terminate address leads to.
#include "loop_state.h"
#include "resident.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"
#include "talmora/psp.h"
#include "talmora/vector_table.h"
#include "talmora/xms.h"

namespace {

constexpr uint8_t terminate_entry = 0x22; // the terminate address is int 22h's at start
constexpr uint8_t exit_failed = 255;
constexpr char halt_text[] = "\r\n\aCannot terminate permanent Veskard instance\r\n"
                             "System halted ... reboot or power off now";

// What the shell's PSP held before the shell became its own parent; put
// back at the end so that whoever started the shell gets control again.
struct saved_psp_fields {
    bool taken = false;
    uint16_t shell_psp = 0;
    uint16_t parent = 0;
    uint32_t terminate = 0;
};
saved_psp_fields saved_psp;

void put_back_psp_fields()
{
    psp::set_parent(saved_psp.shell_psp, saved_psp.parent);
    mem::poke32(mem::make_far(saved_psp.shell_psp, psp::terminate_at), saved_psp.terminate);
}

// The shell's block grows from its PSP to its full size; when memory is
// short it stays as it was.
void place_shell_block(uint16_t self)
{
    uint16_t size = mcb::size_of(mcb::header_of(self)), largest = 0;
    if (size >= shell_block_paragraphs) return;
    if (dos::resize(self, shell_block_paragraphs, largest) != 0) dos::resize(self, size, largest);
}

} // namespace

void resident_take_over()
{
    uint16_t self = machine::psp();
    saved_psp.shell_psp = self;
    saved_psp.parent = psp::parent(self);
    saved_psp.terminate = mem::peek32(mem::make_far(self, psp::terminate_at));
    saved_psp.taken = true;
    mem::far_ptr handler = dos::native_address(terminate_entry, resident_terminate);
    if (handler.seg) mem::poke32(mem::make_far(self, psp::terminate_at), ivt::pack(handler));
    psp::set_parent(self, self);
    place_shell_block(self);
}

void resident_give_back()
{
    if (!saved_psp.taken) return;
    put_back_psp_fields();
    saved_psp.taken = false;
}

void resident_terminate(dos::regs &)
{
    uint8_t was = may_terminate;
    may_terminate = uint8_t(was - 1);
    if (was != 1) {
        // the halt ends the process at once: what the C streams hold goes out first
        crt::fflush(crt::c_stdout);
        crt::fflush(crt::c_stderr);
        machine::halt(halt_text);
    }
    dos::set_psp(saved_psp.shell_psp);
    if (saved_psp.taken) put_back_psp_fields();
    saved_psp.taken = false;
    xms_swap_release();
    dos::terminate(exit_failed);
}
