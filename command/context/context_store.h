// The context store: aliases, command history, directory stack and the last
// directory, kept in one DOS block shaped like an environment.
#pragma once
#include <cstdint>
#include <string>

// ---- the block and its tags -------------------------------------------------------

// The store's DOS block; 0 while there is none (before start-up, or parked).
extern uint16_t context_segment;

enum context_tag : uint8_t {
    tag_history = 2,
    tag_dir_stack = 3,
    tag_batch = 4, // reserved: only its header entry
    tag_last_dir = 5,
    tag_swap = 6, // reserved: never filled
    tag_alias = 7,
};
constexpr uint8_t first_tag = tag_history, last_tag = tag_alias;

// Per tag, in the shell's data: its fixed limit, the bytes its strings
// use, the highest entry number and the number of the last oldest entry
// removed. Entries above last_removed up to highest can exist.
struct context_tag_counters {
    uint16_t limit;
    uint16_t used;
    uint16_t highest;
    uint16_t last_removed;
};
// Indexed by tag; slots 0 and 1 are unused.
extern context_tag_counters context_counters[last_tag + 1];

// Results of context_store and context_push.
enum context_result : int {
    context_ok = 0,
    context_no_room = 4,     // message 83 or 88 shown
    context_env_error = 10,  // no store, or the block refused the string
    context_no_numbers = 12, // numbers used up even after renumbering
};

// ---- start-up ----------------------------------------------------------------------

// Sizes and allocates the block and stores the header entries; fatal (4 or
// 5) when either fails.
void context_init();
// Allocates the block (last fit, upper memory first unless /LOW); message
// 18 and fatal code 4 on failure.
void context_alloc(uint32_t bytes);
// The block size context_init asks for (message 89 when it is cut to FFF3h).
uint32_t context_block_size();

// ---- the store ------------------------------------------------------------------------

// The key of a numbered entry ("%c%04x"); number 0 gives the tag byte alone.
std::string context_key(uint8_t tag, unsigned number);
// Sets, replaces or (value nullptr) deletes the string, making room first:
// see context_result.
int context_store(uint8_t tag, const char *key, const char *value);
// context_store of a numbered entry, the counters following it.
int context_put(uint8_t tag, unsigned number, const char *text);
int context_put_header(uint8_t tag);
// 0 found (its text in *out when out is given), 1 no such entry, 2 no memory
// for the copy (nothing deleted then). With remove the entry goes.
int context_take(bool remove, uint8_t tag, unsigned number, std::string *out);
// n > 0: n; 0: the next new number; n < 0: counted back from the next new
// one, -1 when that is no longer held.
long context_index(uint8_t tag, long n);
// 1 with the newest entry taken off; 0 when the tag holds none (it is
// cleared then); -1 when there was no memory for the copy (message 17
// shown, the entry kept).
int context_pop(uint8_t tag, std::string &out);
// Appends text as the newest entry: context_result.
int context_push(uint8_t tag, const char *text);
// Numbers the tag's entries from 1 in block order.
void context_renumber(uint8_t tag);
// Deletes the tag's numbered entries; its counters become 0.
void context_clear_tag(uint8_t tag);
// Prints the numbered entries ("0007=DIR /W"), then message 74 with their
// count, or empty_message when there are none.
void context_list(uint8_t tag, unsigned empty_message);
// used * 65536 / limit.
uint32_t context_ratio(const context_tag_counters &c);

// The number of entries a tag holds for MEMORY: the numbered ones, or for
// aliases the aliases themselves.
unsigned context_entries(uint8_t tag);
// Calls back for each alias string (name, '=', text) with its offset in the
// block until the callback returns non-zero; that value, or 0.
int context_for_each_alias(int (*callback)(void *arg, uint16_t offset, const char *text), void *arg);

// ---- history and the last directory ---------------------------------------------------

// The history entry at a relative number (0 the next new one, -1 the
// newest): 1 with its text, 0 when there is none or no store.
int history_get(int relative, std::string &out);
// Stores text at a relative number (0 appends); nothing without a store.
void history_add(int relative, const char *text);

// The last directory CD and CDD left: true with its text.
bool last_dir_get(std::string &out);
// Remembers the current directory of the current drive as the last one.
void last_dir_save();

// Around a program run: the store's block moves to the near heap and back.
// context_park copies the block and frees it; context_unpark allocates a
// block of the same size (fatal when that fails) and copies it back.
void context_park();
void context_unpark();
