// The LZMA member decoder behind zip_extract_entry (deflate members go through
// inflate_to_file). It reads the member's compressed data from the zip's
// current position, writes at most the header's uncompressed size and folds
// every written byte into *crc.
#pragma once
#include <cstddef>
#include <cstdint>

#include "talmora/crt.h"

constexpr size_t ZIP_BUFFER_SIZE = 32768;

// Zip method 14: a 4-byte LZMA header, 5 property bytes, then raw LZMA data,
// with or without an end mark. buf (ZIP_BUFFER_SIZE bytes) takes the output.
// 0 at exactly out_size bytes; -4 write error, -5 bad header, -13 decoder
// set-up, -21 data, -22 memory, -23 unsupported properties, -24 input ended or
// no progress, -33 no second buffer, -20 any other decoder failure.
int lzma_member(crt::FILE *zip, crt::FILE *out, unsigned char *buf, uint32_t *crc, uint32_t in_size, uint32_t out_size);
