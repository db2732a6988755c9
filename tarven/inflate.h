// Raw deflate decoding from one C-runtime stream into another, over zlib.
#pragma once
#include <cstdint>

#include "talmora/crt.h"

constexpr unsigned long inflate_unlimited = ~0UL;

// Decodes raw deflate data from in's current position into out, reading at
// most compressed_length bytes in blocks of up to 16,384 bytes into the first
// half of work (32,768 bytes) and writing blocks of up to 16,384 bytes from its
// second half; *crc (a running CRC-32 state) takes every decoded byte.
// Decoding more than max_output bytes is a data error.
// Returns 0 when the stream ends or the compressed length is used up, -1 on a
// read or write error, else zlib's code: the set-up error, Z_DATA_ERROR (-3,
// also for a stream that asks for a preset dictionary) or Z_MEM_ERROR (-4).
int inflate_to_file(crt::FILE *in, crt::FILE *out, unsigned char *work, uint32_t *crc, long compressed_length,
                    unsigned long max_output = inflate_unlimited);
