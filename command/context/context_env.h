// The environment-block operations the context store runs on. The store's
// block has an environment's layout, so these are the environment's own
// routines; this is the one place the store reaches them.
#pragma once
#include <cstdint>

// Calls back (argument, segment, offset) for each string of the block
// until the callback returns non-zero; that value, or 0.
using context_walk = int (*)(void *arg, uint16_t segment, uint16_t offset);
int context_env_for_each(uint16_t segment, context_walk callback, void *arg);

// Sets, replaces or (value nullptr) deletes "key=value": 1 replaced or
// deleted, 2 nothing to delete, 3 added, 0 no room, other values failures.
int context_env_set(uint16_t segment, const char *key, const char *value);

// The block's size less what its strings use.
uint32_t context_env_free_bytes(uint16_t segment);

// A new block of bytes holding an empty environment under the mode word
// of block_alloc_tagged; 0 when there is no memory.
uint16_t context_env_alloc(uint32_t bytes, uint16_t mode);
