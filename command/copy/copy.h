// COPY: the names of the command line in '+'-joined groups, the state of
// one COPY, and the routines that copy a group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint16_t { copy_ascii = 1, copy_binary = 2 };

// One name of the command line with the mode in force for it.
struct copy_source {
    uint16_t flags = 0;
    std::string name;
};
// A '+'-joined list of sources; its first is the head.
using copy_source_group = std::vector<copy_source>;

// Cleared at the start of every COPY.
struct copy_state {
    int overwrite = 0; // /Y
    int verify = 0;    // /V: accepted, nothing reads it
    int ascii = 0;
    int binary = 0;
};
extern copy_state copy_now;

uint16_t copy_flags_now();

enum copy_mode { copy_write, copy_append };

// 1 when the group was copied, 0 when a copy failed (reported).
int copy_group(const copy_source_group &group, const std::string &destination);
// Copies the sources (their names patterns of first_name) to the
// destination pattern, once per match of first_name. 1 or 0.
int copy_one(const std::string &destination, const std::string &first_name, const copy_source *sources, size_t count,
             copy_mode mode);

// Results of copy_blocks.
enum : int { blocks_done = 0, blocks_read_failed = 1, blocks_write_failed = 2, blocks_failed = 3 };
// Moves the source handle's data to the destination handle through a DOS
// block of 60 KB (or less, down to 4 KB), with the progress line on a
// console. size: the source's length, 0 for a device.
int copy_blocks(uint16_t destination, uint16_t source, uint32_t size, bool source_is_device);
// DOS 3Fh (write false) or 40h on a handle with a buffer in the machine's
// memory: the count done, or -1.
long far_read_write(uint16_t handle, uint16_t segment, uint16_t count, bool write);

// The progress line's timing: once more than 270 ticks have passed since
// the start, at most every 19 ticks, and only when standard output is a
// character device.
struct copy_progress {
    uint32_t start = 0, last = 0;
    bool shown = false;
    bool due(uint32_t now, bool output_is_device);
};
// Where copy_blocks reads the time (the BIOS tick count); tests replace it.
extern uint32_t (*copy_tick_source)();
