// Environment blocks: DOS memory blocks in the standard layout, the
// shell's own (the block at PSP:2Ch) and every block shaped like one (the
// context store). A block holds "NAME=value" strings, an empty string that
// ends them, a word count of trailing strings and those strings (normally
// one, the full name of the program the block was made for). With no
// variables the block begins with two NULs, as DOS keeps it.
//
// Every routine takes a segment, 0 meaning the current environment. Every
// walk over a block stops at the block's size (from its MCB): a block whose
// strings run off its end counts as no environment. Values are returned as
// copies; nothing points into a block after the call.
#pragma once
#include <cstdint>
#include <string>

// ---- the allocation flags of environment-shaped blocks -----------------------

enum env_alloc_flag : uint16_t {
    env_may_shrink = 0x01, // shrinking may cut below the used size
    env_may_move = 0x02,   // a block that cannot grow in place moves to a new one
    env_upper_first = 0x04,
    env_first_fit = 0x08,
    env_last_fit = 0x10, // neither fit bit: best fit
};
// Start-up's value: may move, upper memory first, last fit. /LOW
// (keep_data_low) keeps the blocks out of upper memory.
extern uint16_t block_alloc_flags;

// ---- sizes and walks ---------------------------------------------------------------

// The current environment's segment (PSP:2Ch), 0 when there is none.
uint16_t env_current();

// The block's size in bytes from its MCB (at most 65,535); 0 for none.
uint32_t env_block_size(uint16_t segment);
// Offset of the empty string that ends the variables, or -1 when the
// block has none or its strings run off its end.
int32_t env_used(uint16_t segment);
// Offset behind the last trailing string, or -1 as above.
int32_t env_total_used(uint16_t segment);
// The block's size less its total used; 0 when it has none or is corrupt.
uint32_t env_free_bytes(uint16_t segment);
// Size of the string at offset with its NUL, 0 beyond the block.
uint32_t env_string_size(uint16_t segment, uint32_t offset);

// Calls callback(argument, segment, offset) for each variable string until
// one returns non-zero: that result, else 0 (-1 for no or a corrupt block).
using env_callback = int (*)(void *argument, uint16_t segment, uint32_t offset);
int env_for_each(uint16_t segment, env_callback callback, void *argument);

// The string at offset (without its NUL); "" beyond the block.
std::string env_string_at(uint16_t segment, uint32_t offset);

// ---- finding and reading --------------------------------------------------------

// Offset of "NAME=" compared exactly, or -1.
int32_t env_find(uint16_t segment, const char *name);

enum env_lookup_flag : int {
    env_lookup_no_name = 1,
    env_lookup_not_found = 2,
    env_lookup_no_environment = 3,
    env_lookup_second_exact = 0x04,
    env_lookup_second_nocase = 0x08,
    env_lookup_exact = 0x10,
    env_lookup_nocase = 0x20,
};
// How name matches the variables of the block: the flags above. Without an
// exact match name becomes the stored form of the first match ignoring case.
int env_lookup_name(uint16_t segment, std::string &name);

// The value of name in the current environment, looked up without case:
// true when there is one exact match, or a match ignoring case and not two
// exact ones.
bool env_get(const char *name, std::string &value);
// The value of the variable named exactly name: true when it is set.
bool env_get_in(uint16_t segment, const char *name, std::string &value);
// env_get under the name the other routines of its family use.
bool env_get_dup(const char *name, std::string &value);

// ---- changing ---------------------------------------------------------------------

// Sets "NAME=value" (nullptr deletes), the name compared exactly: 1 replaced
// or deleted, 2 deleting a missing name, 3 appended, 0 no room, 4 no
// environment, -1 no name. A failed call leaves the block as it was.
int env_set(uint16_t segment, const char *name, const char *value);

// env_set on the current environment with the failures reported: 0 done
// (a missing name deleted included), 4 no room (message 24 with the name),
// 10 no environment (message 26). Start-up sets with env_set and grows the
// block itself.
int env_set_report(const char *name, const char *value);
// env_set_report, an empty value meaning delete.
int env_set_or_delete(const char *name, const char *value);
// Sets a variable as SET does: unless keep_case, a name found in another
// case takes the stored form and a new name is upper-cased by the country
// table. The env_set_report result.
int set_variable(bool keep_case, const char *name, const char *value);

// "NAME=value" at the end of the variables or at offset: 0, or 1 when there
// is no room (name + value + 2 free bytes, name + value at most 32,765).
int env_append(uint16_t segment, const char *name, const char *value);
int env_insert_at(uint16_t segment, uint32_t offset, const char *name, const char *value);
// Replaces the string at offset: name nullptr keeps the stored name, value
// nullptr deletes the string. 0, 1 no room (the growth must stay below the
// free bytes), 51 no '=' in the string.
int env_replace_at(uint16_t segment, uint32_t offset, const char *name, const char *value);
// Removes the string at offset, the rest moved down: 0, or 1 for no such string.
int env_delete_at(uint16_t segment, uint32_t offset);

// ---- trailing strings ---------------------------------------------------------------

// Adds delta to the count of trailing strings; the count after it (-1 for
// no or a corrupt block).
int env_strings_count(uint16_t segment, int delta);
// Offset of the n-th trailing string (1 the first), 0 when fewer exist.
uint32_t env_after_strings(uint16_t segment, unsigned n);
// Sets the count of trailing strings to 0: 0, or 1 for no or a corrupt block.
int env_clear_tail(uint16_t segment);

// ---- blocks ----------------------------------------------------------------------------

// A new cleared block (no variables, count 0) of bytes under
// block_alloc_flags: with upper memory first, upper memory only is tried
// first, then conventional memory. The segment, or 0.
uint16_t env_alloc(uint32_t bytes);

enum env_copy_flag : uint16_t {
    env_copy_free_old = 0x01,
    env_copy_contents = 0x02,
    env_copy_clear = 0x04,
    env_copy_new = 0x08,       // allocate the target (size bytes ...)
    env_copy_plus_used = 0x10, // ... of size + total used
    env_copy_just_used = 0x20, // ... of total used
};
// Copies or clears into a target: a new block (env_copy_new) or the segment
// given as size. The current environment is re-pointed when segment is 0.
// The target segment, or 0.
uint16_t env_copy_resize(uint16_t segment, uint16_t flags, uint32_t size);

// Makes the block bytes long: 0 frees it; shrinking stops at the total used
// unless env_may_shrink; growing resizes in place, allocates when there is
// no block (entered in the PSP), else with env_may_move moves the contents
// to a new block (the PSP re-pointed when it was the current one). 0, or 1;
// where the block is afterwards in *now (0 when it was freed).
int env_resize_to(uint16_t segment, uint32_t bytes, uint16_t *now = nullptr);
// env_resize_to with the size plus delta, bounded to 0 and 65,535.
int env_resize_by(uint16_t segment, int32_t delta);
// env_resize_by with bytes more, moving the block when it must.
int env_grow(uint16_t segment, uint32_t bytes);
// Gives the block to the shell's PSP and frees it; the PSP's pointer is
// cleared when it pointed there.
void env_free_segment(uint16_t segment);

// ---- the commands' helpers ------------------------------------------------------------

// For env_for_each: prints the string with "%Fs\n" when its first
// character is above a blank.
int print_env_string(void *argument, uint16_t segment, uint32_t offset);

// Splits "NAME=value": 0 after listing the whole environment (empty text);
// 1 no '=' (or '=' first); 2 with text cut at the first '=' and the value
// after it.
int parse_assignment(std::string &text, std::string &value);
