// DOS memory blocks and the MCB chain.
#pragma once
#include <cstdint>

// /LOW: the shell keeps its own blocks (environment, strings, context) out
// of upper memory; the routines that place them drop the upper-memory bits.
extern uint8_t keep_data_low;

// A block of paragraphs under the mode word (shell.h block_mode): the
// segment, or 0. With block_largest nothing is allocated and the largest free
// size is returned. The allocation strategy and the UMB link are always as
// they were afterwards.
uint16_t block_alloc_tagged(uint16_t paragraphs, uint16_t mode);
uint16_t block_free(uint16_t segment);                   // DOS 49h result
int block_resize(uint16_t segment, uint16_t paragraphs); // 0, or 1 on failure or for segment 0
// Size from the block's MCB in bytes; 0 for segment 0, 0xFFFF for 64 KB or more.
uint16_t block_bytes(uint16_t segment);

// First MCB: the word below DOS's list of lists.
uint16_t mcb_first_raw();
// The MCB after an 'M' one; 0 after a 'Z' one, a damaged one or at the end of memory.
uint16_t mcb_next(uint16_t mcb);

using mcb_callback = int (*)(uint16_t mcb, void *arg);
// Calls back for each MCB from start (0 = the first) with the UMB chain linked
// meanwhile: the first non-zero result, 0 after the 'Z' block, -1 for a
// damaged chain (a bad signature, or a chain that wraps or leaves memory).
int mcb_walk(uint16_t start, mcb_callback callback, void *arg);
// Non-zero when an MCB of the chain lies at segment.
int mcb_is_block(uint16_t segment);
int mcb_match_segment(uint16_t mcb, void *segment);

uint32_t bytes_to_paragraphs(uint32_t bytes);
// *word += addend; -1 when the 16-bit sum overflowed, else 0.
int add_with_carry(uint16_t *word, uint16_t addend);
