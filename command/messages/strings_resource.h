// The strings resource: the walk over the resources appended to the shell's
// file, and the one DOS block the messages are loaded into.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/memory.h"

// Called for each resource of the wanted type met from the end of the file,
// with the handle positioned at its data. Non-zero stops the walk.
using resource_callback = int (*)(uint16_t type, uint16_t version, uint32_t length, uint16_t handle, void *user);

// Walks the resources of file from its end: the callback's non-zero result,
// 0 when the walk ends, -1 when there is no name or the file cannot be opened.
int resource_walk(const char *file, uint16_t type, resource_callback callback, void *user);

// The file the strings are read from, and resource_walk on it.
std::string strings_file_name();
int strings_walk(uint16_t type, resource_callback callback, void *user);

// How loading the strings resource went.
enum strings_status : int {
    strings_ok = 0,
    strings_bad_magic = 1,
    strings_bad_size = 2, // sizes that do not fit, or an index outside the texts
    strings_read_error = 4,
    strings_no_memory = 5,
    strings_none = 6, // no strings resource in the file (or no file)
};

// The walk callback that loads a strings resource into a new block. Stores
// its status in *(int *)user and stops the walk.
int strings_load_resource(uint16_t type, uint16_t version, uint32_t length, uint16_t handle, void *user);

// The block's segment, loading it first when needed (asking the user for
// the shell's file when it cannot be loaded); 0 when it cannot be had.
uint16_t strings_load();
void strings_release();

// Reads length bytes from the handle's position into far memory; 0 or -1.
int stream_read_far(mem::far_ptr buffer, uint16_t length, uint16_t handle);

// A DOS block of bytes (rounded up to paragraphs) with block_alloc_tagged's
// mode, its upper-memory bits dropped under /LOW; the segment or 0.
uint16_t block_alloc_shell(uint32_t bytes, uint16_t mode);

// ---- state ----------------------------------------------------------------

extern uint16_t strings_segment; // 0 when not loaded
extern uint16_t strings_count;   // ids 0 to count - 1
extern uint8_t strings_guard;    // 1 while no load is running
extern uint8_t strings_parked;   // a copy of the block waits in XMS (swapping)
extern uint8_t keep_messages;    // /MSG: the block stays loaded while programs run

// What the loader needs from parts of the shell outside it. Start-up, the
// line editor and swapping replace these; the defaults do the plain thing.
struct strings_hook_table {
    // The shell's location (start-up's shell_location): the default is the
    // location stored by set_location, else the program's own DOS name.
    std::string (*location)();
    // Takes an answer as the new location, reporting failures (start-up's
    // set_comspec): 0 when taken. The default checks the file for a
    // strings resource and stores it.
    int (*set_location)(const char *name);
    // Reads the answer line (at most max characters): 0, or -1 at the end
    // of input. The default reads standard input.
    int (*read_line)(std::string &line, unsigned max);
    // Fetches a block parked in XMS back (strings_parked set): the segment,
    // or 0 with status strings_no_memory when no block could be had, or
    // with status unchanged when the strings are to be read from the file.
    // It sets strings_count. The default fetches nothing.
    uint16_t (*fetch_parked)(int &status);
};
extern strings_hook_table strings_hooks;

// The default location store (what set_location's default fills in), and
// the extension position of a ".SWP" name (0 when none).
extern std::string strings_location;
extern unsigned strings_swp_position;
