// CRC-32 of zip and gzip (ISO 3309, reflected polynomial 0xEDB88320), shared by
// the configuration file, the package database cache and the archive readers.
#pragma once
#include <cstddef>
#include <cstdint>

// The start value, 0xFFFFFFFF.
uint32_t crc32_init();

// Folds len bytes into the running state and returns the new state.
uint32_t crc32_update(uint32_t state, const void *bytes, size_t len);

// The CRC of everything folded so far (the complemented state); the empty
// input gives 0.
uint32_t crc32_finish(uint32_t state);
