// The commander's two buffered streams, INPUT and OUTPUT, through which all
// bulk reading and writing goes: files, conventional memory and an edit
// object's lines as sources, files and the clipboard as targets, with a
// running CRC-32, a byte total, decryption and a progress hook on the way.
// Also the line reader (over INPUT) and the CRC-32 routines.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format.h"
#include "talmora/memory.h"

// ---- the records ----------------------------------------------------------------
// stream_record.flags
enum : uint16_t {
    stream_user_bits = 0x000F,     // the stream's user's (the search keeps its options here)
    stream_edit_source = 0x0040,   // INPUT reads an edit object's lines: refill and seek are the editor's
    stream_shared_buffer = 0x0080, // the buffer is shared_text_buffer, not the stream's own
    stream_decrypt = 0x0100,       // INPUT: each refill goes through decrypt_hook
    stream_progress = 0x0200,      // progress_hook after each refill (0) and flush (1)
    stream_count = 0x0400,         // INPUT: each refill's bytes are added to total
    stream_crc = 0x0800,           // the CRC runs over each refill and each flush
    stream_zip = 0x1000,           // the zip reader's
    stream_clipboard = 0x2000,     // OUTPUT: a flush hands the buffer to clipboard_copy
    stream_memory_source = 0x4000, // INPUT reads conventional memory by linear address
    stream_error = 0x8000,         // a short write or failed read, a cancel, a file that shrank
};

struct stream_record {
    uint8_t *buffer = nullptr; // a far-heap block in the machine's memory, or shared_text_buffer
    uint16_t index = 0;        // INPUT: next byte to read; OUTPUT: bytes in the buffer
    uint16_t count = 0;        // INPUT: valid bytes in the buffer; OUTPUT: 0 after each flush
    uint16_t size = 0;         // the buffer's size
    uint16_t flags = 0;
    int16_t handle = -1;          // DOS handle, -1 when closed
    uint16_t line_size = 0;       // the line reader's longest line; the edit source's line counter
    uint32_t crc = 0xFFFFFFFFu;   // running CRC-32 register; the viewer keeps its position here
    uint32_t total = 0;           // INPUT: bytes counted by refills; OUTPUT: bytes written by flushes
    uint32_t source_position = 0; // file: position of the last seek; memory: next linear address not yet read

    // Host-side fields: a host pointer does not fit in crc, where the DOS
    // layout keeps the line buffer's far pointer; the far-heap block behind
    // buffer is kept to give it back.
    char *line_buffer = nullptr; // the line reader's caller's buffer of line_size bytes
    bool line_cut = false;       // the last line returned was cut at line_size - 2: its rest follows
    mem::far_ptr block{};        // the far-heap block that holds buffer, null when not owned
};

extern stream_record INPUT, OUTPUT;

// ---- hooks and sources ----------------------------------------------------------
// Called after each INPUT refill (which 0) and OUTPUT flush (which 1) when the
// stream has stream_progress: 1 goes on, anything else stops. Null: go on.
extern int (*progress_hook)(int which);
// Decrypts count bytes in place (the zip reader installs it with stream_decrypt).
extern void (*decrypt_hook)(uint8_t *bytes, unsigned count);
// The edit object's line provider and seek, filled by the editor. fill puts
// the line at INPUT.line_size into INPUT's buffer (index 0, count set),
// advances the counter and returns the bytes, 0 at the end.
struct edit_source_hooks {
    unsigned (*fill)();
    int (*seek)(int32_t offset, int origin);
};
extern edit_source_hooks edit_source;
// The memory source: linear addresses, end exclusive and at most FFFFFh.
extern uint32_t memory_source_start, memory_source_end;
constexpr uint32_t memory_source_limit = 0xFFFFF;

// Where the streams and the INI reader tell the user; the message boxes take
// it over. A null title is the default one, "Error".
struct stream_report_hooks {
    void (*error_box)(const char *title, const char *text);
};
extern stream_report_hooks stream_reports;

// Set by copy_open_files when the overwrite question of the target was
// answered skip; the copy command reads and clears it.
extern uint16_t copy_skipped;

// ---- set-up and files -----------------------------------------------------------
// Clears the record but its handle and presets the CRC. size > 0: a far-heap
// buffer of that size (65,535 at offset 0); 0: shared_text_buffer (4,096
// bytes, stream_shared_buffer). Non-zero, or 0 when there is no buffer.
int stream_init(stream_record &s, uint16_t size);
void stream_free_buffer(stream_record &s);
// Mode 1 creates OUTPUT's file (create_output_file: 0 = skipped), mode 0
// opens INPUT's (open_or_report). The record's size field chooses the buffer.
// The handle, 0, or -1 (reported).
int stream_open(const char *name, int mode);
void stream_close(stream_record &s);
void stream_close_delete(const char *name); // closes OUTPUT and deletes its file
// Target as OUTPUT, then source as INPUT: INPUT's handle, 0 (skipped) or -1.
int copy_open_files(const char *source, const char *target);
// The list's path joined with its archive file name, opened for reading with
// deny-write sharing: the handle, or -1 (reported).
struct file_list;
int open_in_directory(const file_list &list);
int open_in_directory(const char *directory, const char *archive_name);

// ---- reading (INPUT) ------------------------------------------------------------
unsigned stream_fill(); // bytes now in the buffer, 0 at the end or on an error
int stream_getc();      // 0-255, or -1 at the end or on an error
int stream_getc_back(); // the byte before the reading position, -1 at the start or on an error
// At least n bytes from the reading position: their count with *data pointing
// at them, or 0 when fewer can be had.
unsigned stream_need(unsigned n, const uint8_t **data = nullptr);
// Origin 0 from the start, 1 from the reading position, 2 from the end. The
// buffer is emptied (unless a forward move stays inside it). Non-zero, or 0.
int input_seek(int32_t offset, int origin);
int stream_seek(int32_t offset, int origin); // input_seek, then a refill (not for an edit source)

// ---- writing (OUTPUT) -----------------------------------------------------------
int stream_putc(int byte);                          // 1, or 0 when a full buffer cannot be flushed
int stream_write(const void *data, unsigned count); // non-zero, or 0 when a flush failed
int stream_flush();                                 // 1 go on, 0 failure or stop
uint32_t stream_tell_output();                      // total + index
// Formats (format_message) and writes with each LF preceded by CR: the
// characters written, stopping at the first failed put.
int stream_printf_list(const char *format, std::span<const format_arg> args);
template <class... A>
int stream_printf(const char *format, const A &...args)
{
    const format_arg list[sizeof...(A) + 1] = {format_arg(args)..., format_arg(0)};
    return stream_printf_list(format, std::span(list, sizeof...(A)));
}

// ---- copying ----------------------------------------------------------------------
// n bytes from INPUT to OUTPUT, lending INPUT's buffer to OUTPUT. Non-zero, or
// 0 on a read or write failure; an input that ends early stops quietly.
int stream_copy_bytes(uint32_t n);

// ---- line reader (INPUT) -----------------------------------------------------------
// INPUT on shared_text_buffer over the file (no error box): the handle, or 0.
int line_reader_open(const char *name, char *line_buffer, uint16_t line_size);
// The next line in the caller's buffer, NUL-ended, or null at the end. Lines
// end at LF, CR, CR LF or NUL; a longer line than line_size - 2 is cut and
// its rest is the next line (line_cut tells).
char *line_reader_next();

// ---- CRC-32 -----------------------------------------------------------------------
// The reflected CRC-32 of polynomial EDB88320h. The register starts at
// FFFFFFFFh and is complemented by the users at the end.
extern const std::array<uint32_t, 256> crc32_table;
inline uint32_t crc32_byte(uint32_t crc, uint8_t byte) { return crc32_table[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
uint32_t crc32_update(uint32_t crc, const uint8_t *bytes, size_t length);
// Runs the record's register over length bytes of its buffer from offset.
void stream_crc32_update(stream_record &s, unsigned offset, unsigned length);
