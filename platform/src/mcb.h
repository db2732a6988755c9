// The MCB chain: walking, splitting and merging blocks. Internal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "talmora/dos.h"
#include "talmora/mcb_record.h"

namespace mcb {

struct block {
    uint16_t seg; // of the MCB
    uint8_t type;
    uint16_t owner;
    uint16_t size;
    std::string name;
};

// Writes an MCB header.
void put(uint16_t seg, uint8_t type, uint16_t owner, uint16_t size, const char *name);

// The whole chain from the first MCB; 0, or 7 when it is damaged (the
// blocks read until then are in out).
dos::err walk(std::vector<block> &out);

// Allocates paragraphs for owner under the machine's strategy and link.
dos::err alloc_for(uint16_t owner, uint16_t paragraphs, uint16_t &segment, uint16_t &largest);

// Frees every block owned by psp (a program that ended).
void free_owned_by(uint16_t psp);

// Sets the owner of the block at segment (data segment, MCB at segment-1).
void set_owner(uint16_t segment, uint16_t owner);

} // namespace mcb
