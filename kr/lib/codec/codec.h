// The codecs of zip member data: inflate (method 8) and explode (method 6)
// read INPUT and write OUTPUT, whose 32,768-byte buffer is their window;
// deflate reads INPUT into a 64 KB window of its own and writes OUTPUT.
// The zip code sets both streams up (buffers, CRC, counting, progress,
// decryption) and fills codec_member before each call.
#pragma once
#include <cstdint>

// What a codec needs of the member it reads or writes.
struct codec_member_record {
    uint32_t compressed_size;   // as recorded, with the 12-byte encryption header when flag bit 0 is set
    uint32_t uncompressed_size; // the decoders never write more
    uint16_t flags; // the local general-purpose flags: bit 0 encrypted, bit 1 8 KB window, bit 2 literal tree
    uint8_t method; // set by zip_deflate: 8, or 0 when it stored the bytes raw
};
extern codec_member_record codec_member;

constexpr uint16_t member_encrypted = 0x0001, member_8k_window = 0x0002, member_literal_tree = 0x0004;
constexpr uint32_t encryption_header_bytes = 12;

// Result codes of the decoders.
enum : int {
    codec_ok = 0,
    codec_bad_data = 1,  // an invalid code, a failed length check, input or output past the member's sizes
    codec_bad_table = 2, // block type 3, an over-subscribed code
    codec_no_memory = 4, // no far memory for tables; explode: a bad tree description
    codec_write_failed = 50,
    codec_inflate_final_flush_failed = 66,
    codec_explode_final_flush_failed = -1,
};

// The codecs' sizes.
constexpr unsigned codec_window_size = 32768;  // OUTPUT's buffer size for the decoders
constexpr unsigned deflate_input_size = 32768; // what the zip code gives INPUT for deflate

int zip_inflate();
int zip_explode();
// Level 1-9; non-zero on success. codec_member.method says how the bytes were written.
int zip_deflate(int level);
