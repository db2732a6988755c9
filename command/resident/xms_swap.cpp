// Swapping the shell out to an extended memory block while a program runs:
// preparing it once, the swapped EXEC, and the strings parked at the start
// of the block.
#include <cstddef>

#include "loop_state.h"
#include "memory_blocks.h"
#include "resource_format.h"
#include "resident.h"
#include "shell.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/xms.h"

// The move record as the driver reads it: each field at its offset.
static_assert(offsetof(xms::move_descriptor, length) == 0 && offsetof(xms::move_descriptor, src_handle) == 4
              && offsetof(xms::move_descriptor, src_offset) == 6 && offsetof(xms::move_descriptor, dst_handle) == 10
              && offsetof(xms::move_descriptor, dst_offset) == 12 && sizeof(xms::move_descriptor) == 16);

namespace {

enum : uint8_t { swap_not_prepared = 0, swap_unavailable = 1, swap_on = 2 };
constexpr uint8_t multiplex = 0x2F;
constexpr uint16_t xms_installed_check = 0x4300, xms_entry_query = 0x4310;
constexpr uint8_t xms_present = 0x80;
constexpr uint8_t exit_failed = 255;
constexpr char swap_in_failed[] = "\r\n\nVeskard: XMSSwap-In: $";
constexpr char no_memory_text[] = "Memory allocation error$";
constexpr char copy_error_text[] = "XMS copy error$";

// The swap state: 0 not prepared, 1 preparing or not available, 2 active.
uint8_t swap_state = swap_not_prepared;

struct swap_values {
    uint16_t emb = 0;
    uint16_t block_paragraphs = 0;  // the shell's whole block
    uint16_t parked_paragraphs = 0; // the strings at the start of the EMB
    xms::move_descriptor move{};    // the shell's block to the EMB
};
swap_values values;
uint16_t image_segment = 0; // 0: the block at the PSP, as DOS gave it
bool first_run = true;
uint16_t parked_count = 0; // the strings' count when they were parked

// int 2Fh 4300h answers 80h and 4310h gives an entry point.
bool xms_driver_present()
{
    dos::regs r;
    r.ax = xms_installed_check;
    if (!machine::call_interrupt(multiplex, r) || uint8_t(r.ax) != xms_present) return false;
    r = dos::regs{};
    r.ax = xms_entry_query;
    return machine::call_interrupt(multiplex, r) && (r.es || r.bx);
}

// An XMS offset in conventional memory: segment:0000.
uint32_t conventional(uint16_t segment) { return uint32_t(segment) << 16; }

uint16_t paragraphs_of(uint16_t segment) { return segment ? mcb::size_of(mcb::header_of(segment)) : 0; }

// The shell's image cannot come back: the text, then the process ends
// (through the terminate handler, which halts a permanent shell).
[[noreturn]] void swap_in_failure(const char *why)
{
    dos::put_string(swap_in_failed);
    dos::put_string(why);
    dos::terminate(exit_failed);
}

} // namespace

uint16_t shell_image_segment() { return image_segment ? image_segment : machine::psp(); }

bool xms_move(uint32_t length, uint16_t src_handle, uint32_t src_offset, uint16_t dst_handle, uint32_t dst_offset)
{
    xms::move_descriptor m{length, src_handle, src_offset, dst_handle, dst_offset};
    return xms::move(m) == 0;
}

bool xms_swap_active() { return swap_state == swap_on; }

void xms_swap_init()
{
    if (swap_state != swap_not_prepared) return;
    swap_choice = 2;
    swap_state = swap_unavailable;
    // loaded to be parked, never asking for the shell's file: strings that
    // cannot be had now come from the file later, as without swapping
    if (!strings_segment) {
        int status = strings_none;
        strings_walk(resource_strings, strings_load_resource, &status);
    }
    uint16_t strings_paragraphs = paragraphs_of(strings_segment);
    if (!xms_driver_present()) return;
    uint16_t self = machine::psp();
    values.block_paragraphs = paragraphs_of(self);
    if (values.block_paragraphs <= kept_paragraphs) return; // no image to swap
    uint32_t kb = (uint32_t(values.block_paragraphs) + strings_paragraphs) / 64 + 1;
    if (xms::alloc(uint16_t(kb), values.emb) != 0) return;
    values.move = xms::move_descriptor{uint32_t(values.block_paragraphs) * 16, 0, conventional(self), values.emb,
                                       uint32_t(strings_paragraphs) * 16};
    swap_choice = 0;
    swap_default = 1;
    swap_state = swap_on;
    // the C library's vectors need no putting back: the shell's code never moves here
    if (strings_paragraphs
        && xms_move(uint32_t(strings_paragraphs) * 16, 0, conventional(strings_segment), values.emb, 0)) {
        values.parked_paragraphs = strings_paragraphs;
        parked_count = strings_count;
        strings_parked = 1;
        strings_hooks.fetch_parked = strings_from_xms;
        keep_messages = 0;
    }
}

void xms_swap_release()
{
    if (!xms_swap_active()) return;
    xms::free(values.emb);
    values.emb = 0;
    values.parked_paragraphs = 0;
    strings_parked = 0;
    swap_state = swap_unavailable;
    swap_choice = 2;
}

uint16_t strings_from_xms(int &status)
{
    if (!values.parked_paragraphs || !xms_swap_active()) return 0;
    uint32_t bytes = uint32_t(values.parked_paragraphs) * 16;
    uint16_t segment = block_alloc_shell(bytes, block_upper_first | block_last_fit);
    if (!segment) {
        status = strings_no_memory;
        return 0;
    }
    if (!xms_move(bytes, values.emb, 0, 0, conventional(segment))) {
        dos::free(segment);
        return 0;
    }
    strings_count = parked_count;
    return segment;
}

dos::err swap_exec(const std::string &program, const dos::exec_block &block)
{
    uint16_t self = machine::psp(), current = shell_image_segment(), largest = 0;
    values.move.src_offset = conventional(current);
    // a copy that failed gives nothing up: the program runs with the shell in memory
    if (xms::move(values.move) != 0) return dos::exec(program.c_str(), block);
    if (first_run) {
        dos::resize(self, kept_paragraphs, largest);
        first_run = false;
    } else {
        dos::free(current);
    }
    dos::err result = dos::exec(program.c_str(), block);
    uint16_t segment = 0;
    if (dos::alloc(values.block_paragraphs, segment, largest) != 0) swap_in_failure(no_memory_text);
    xms::move_descriptor back{values.move.length, values.move.dst_handle, values.move.dst_offset, 0,
                              conventional(segment)};
    if (xms::move(back) != 0) swap_in_failure(copy_error_text);
    image_segment = segment;
    values.move.src_offset = conventional(segment);
    return result;
}
