// Start-up and exit: the tables of initialisers and exit routines run in
// priority order, and the argument vector from the exact command tail.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One initialiser or exit routine; a null routine has run already.
struct init_entry {
    void (*routine)();
    uint16_t priority;
};

// Runs every entry once: the lowest priority first, among equal ones the
// later in the table; priorities above 256 never. Each entry is cleared
// before it runs, so running a table again runs nothing.
void run_priority_table(init_entry *first, init_entry *end);

// The arguments of a DOS command tail (the bytes after its length byte):
// argument 0 is the program's path. Blanks and tabs separate arguments; a
// double-quoted argument loses its quotes and ends at the closing quote; in
// any other argument a tab is kept, and a quoted stretch keeps its blanks
// and its quotes. CR, a zero byte or the end of the tail ends the scan.
// At most length bytes (characters and terminating zeros together) are
// stored. False (abnormal termination) when the path has no end within 127
// bytes.
bool build_argument_vector(const char *path, size_t path_room, const uint8_t *tail, size_t length,
                           std::vector<std::string> &args);
