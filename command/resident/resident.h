// The shell's resident part: what DOS calls at a fixed place (the int 23h,
// int 24h and int 2Eh handlers, the PSP's terminate address) and what must
// stay in conventional memory while the rest of the shell is swapped out to
// an extended memory block (EMB) during a program.
//
// The shell's memory block starts with its PSP; the resident area follows
// it (the code segment, PSP + 10h); the transient image the rest. While a
// swapped program runs only the PSP and the resident area (the kept
// paragraphs) are in conventional memory; the whole block waits in the EMB
// and comes back into a new block afterwards, possibly at another segment.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/dos.h"
#include "talmora/psp.h"

// ---- the resident area's size ------------------------------------------

constexpr uint16_t resident_area_paragraphs = 0xB8; // handlers, dialog texts, FCBs, program name, stack, records
// The PSP and the resident area, plus one paragraph: what a swapped run keeps.
constexpr uint16_t kept_paragraphs = uint16_t(psp::paragraphs + resident_area_paragraphs + 1);
// The whole block of the shell as DOS gave it: the PSP, the resident area
// and the transient image.
constexpr uint16_t shell_block_paragraphs = 0x0C00;

// ---- handlers the vectors lead to ----------------------------------------

// int 23h while the shell runs: counts the Ctrl-C (ctrl_c_count), and the
// interrupted work goes on (carry clear).
void count_ctrl_c(dos::regs &r);
// int 23h while a program runs: carry set, so DOS ends the program.
void program_break_stub(dos::regs &r);
// int 2Eh of a permanent shell: every request answers "not done" (AX FFFFh).
void int2e_stub(dos::regs &r);
// int 24h under /F: every critical error is answered "fail" without asking.
void auto_fail_critical(dos::regs &r);
// int 24h: the critical-error dialog on the console (AH flags, AL drive, DI
// error code, BP:SI the device header); AL = 0 ignore, 1 retry, 2 abort,
// 3 fail. When the console can give no key (its input has ended), the
// answer is fail, or abort where fail is not allowed.
void critical_error_dialog(dos::regs &r);

// The 8-character name of a device header, control characters as blanks,
// trailing blanks cut.
std::string device_header_name(mem::far_ptr header);
// The dialog's text from a template of the critical-error texts: "%A" is
// name, "%1" to "%8" the text whose index is the n-th of indexes.
std::string critical_text(const char *text, const uint8_t (&indexes)[8], const std::string &name);

// ---- the resident values ---------------------------------------------------

// Start-up: the PSP's terminate address and parent are saved; the
// terminate address leads to the resident terminate handler and the shell
// becomes its own parent; the shell's block grows to its full size (left as
// it was when memory is short: then there is no image to swap).
void resident_take_over();
// The end of the shell: the terminate address and parent put back.
void resident_give_back();
// The resident terminate handler (the PSP's terminate address): exit code
// 255, or for a permanent shell the halt text and the machine halts.
void resident_terminate(dos::regs &r);

// The segment of the shell's whole block: the PSP until the first swapped
// run, then the block the image was copied back into.
uint16_t shell_image_segment();

// ---- XMS swapping ------------------------------------------------------------

// Start-up: prepares swapping once (needs the XMS driver, an EMB for the
// shell's block and the strings, and the shell's image); then swapping is
// the default for every program and the strings are parked in the EMB.
void xms_swap_init();
bool xms_swap_active();
// Frees the EMB when swapping is active (the end of the shell).
void xms_swap_release();
// Runs program through EXEC with the shell swapped out: 0 or the DOS
// error. A copy out that fails runs the program unswapped, the shell kept
// whole; a shell that cannot be brought back ends (exit code 255).
dos::err swap_exec(const std::string &program, const dos::exec_block &block);
// XMS function 0Bh with a move record of these fields; true when done.
bool xms_move(uint32_t length, uint16_t src_handle, uint32_t src_offset, uint16_t dst_handle, uint32_t dst_offset);
// A new strings block filled from the EMB (the strings loader's hook): its
// segment, or 0 with status 5 (strings_no_memory) when no block could be
// had, status unchanged when nothing is parked or the copy failed.
uint16_t strings_from_xms(int &status);
