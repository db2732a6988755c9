// DOS services (int 21h and the long-name functions 71xxh) as typed calls,
// one per service, named after it. They behave as the DOS reference says.
//
// Conventions:
//  - A call that DOS reports with the carry flag returns `err`: 0 when the
//    carry is clear, otherwise the DOS error code DOS would leave in AX
//    (2 file not found, 3 path not found, 4 too many handles, 5 access denied,
//    6 invalid handle, 8 insufficient memory, 0Fh invalid drive, 12h no more
//    files, ...). A long-name call on a volume without long names returns
//    0x7100 (AX = 7100h: function not supported) so callers can fall back.
//  - Paths are DOS paths (drive letter optional, '\' or '/'), in the
//    machine's code page, NUL-terminated.
//  - Drive numbers: "drive" arguments of 0 mean the default drive and 1 = A:
//    where DOS says so (36h, 47h, 4408h, 4409h, 440Eh, 6900h); get_drive and
//    set_drive use 0 = A:.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "talmora/dta.h"
#include "talmora/fcb.h"
#include "talmora/memory.h"

namespace dos {

using err = uint16_t;

// The DOS error codes a service may leave in AX (carry set).
enum : err {
    error_invalid_function = 0x01,
    error_file_not_found = 0x02,
    error_path_not_found = 0x03,
    error_too_many_open_files = 0x04,
    error_access_denied = 0x05,
    error_invalid_handle = 0x06,
    error_arena_trashed = 0x07, // memory control blocks destroyed
    error_not_enough_memory = 0x08,
    error_invalid_block = 0x09,
    error_bad_environment = 0x0A,
    error_bad_format = 0x0B,
    error_invalid_access = 0x0C,
    error_invalid_data = 0x0D,
    error_invalid_drive = 0x0F,
    error_current_directory = 0x10, // attempt to remove the current directory
    error_not_same_device = 0x11,
    error_no_more_files = 0x12,
    error_write_protect = 0x13,
    error_bad_unit = 0x14,
    error_not_ready = 0x15,
    error_bad_command = 0x16,
    error_crc = 0x17,
    error_bad_length = 0x18,
    error_seek = 0x19,
    error_not_dos_disk = 0x1A,
    error_sector_not_found = 0x1B,
    error_out_of_paper = 0x1C,
    error_write_fault = 0x1D,
    error_read_fault = 0x1E,
    error_gen_failure = 0x1F,
    error_sharing_violation = 0x20,
    error_lock_violation = 0x21,
    error_wrong_disk = 0x22,
    error_fcb_unavailable = 0x23,
    error_sharing_buffer_exceeded = 0x24,
    error_code_page_mismatch = 0x25,
    error_handle_eof = 0x26, // cannot complete file operation (out of input)
    error_handle_disk_full = 0x27,
    error_file_exists = 0x50,
    error_cannot_make = 0x52,
    error_fail_i24 = 0x53, // fail on int 24h
    error_out_of_structures = 0x54,
    error_already_assigned = 0x55,
    error_invalid_password = 0x56,
    error_invalid_parameter = 0x57,
    error_net_write_fault = 0x58,
    error_sys_comp_not_loaded = 0x5A,
};

// AX = 7100h: a long-name function the volume does not support.
constexpr err lfn_unsupported = 0x7100;

// Attribute bits.
enum : uint16_t {
    attr_readonly = 0x01,
    attr_hidden = 0x02,
    attr_system = 0x04,
    attr_volume = 0x08,
    attr_directory = 0x10,
    attr_archive = 0x20,
    attr_device = 0x40, // what a device name reports
    // The bits a program may set on a file (4301h), and those a file keeps.
    attr_settable = attr_readonly | attr_hidden | attr_system | attr_directory | attr_archive,
    attr_kept = attr_readonly | attr_hidden | attr_system | attr_archive,
    // A search for every entry but the volume label.
    attr_any_entry = attr_readonly | attr_hidden | attr_system | attr_directory | attr_archive,
    // The bits a search may ask for beyond the normal files.
    attr_searchable = attr_hidden | attr_system | attr_volume | attr_directory | attr_device,
};

// Open modes (3Dh AL, 6C00h BX) and actions (6C00h DX).
enum : uint16_t {
    open_access_mask = 0x0007,
    open_no_inherit = 0x0080,
    open_no_critical_errors = 0x2000, // critical errors fail the call without int 24h
    action_if_exists_mask = 0x000F,
    action_fail_if_exists = 0x0000,
    action_open = 0x0001,
    action_truncate = 0x0002,
    action_create = 0x0010,
};

// Device information bits of 4400h/4401h.
enum : uint16_t {
    info_stdin = 0x0001,            // device: the console input
    info_stdout = 0x0002,           // device: the console output
    info_nul = 0x0004,              // device: NUL
    info_clock = 0x0008,            // device: CLOCK$
    info_fast_output = 0x0010,      // device: output through int 29h
    info_raw = 0x0020,              // device: binary mode
    info_not_eof = 0x0040,          // device: input not at its end
    info_device = 0x0080,           // a character device (else a file)
    info_character_driver = 0x8000, // device: always set for a character driver
    info_drive_mask = 0x003F,       // file: the drive, 0 = A:
    info_not_written = 0x0040,      // file: not written since it was opened
    info_remote = 0x8000,           // file: on a network drive
};

// ---- drives and directories -------------------------------------------
uint8_t get_drive();                               // 19h: 0 = A:
uint8_t set_drive(uint8_t drive);                  // 0Eh: returns the number of drive letters (LASTDRIVE)
err get_cwd(uint8_t drive, std::string &path);     // 47h: no drive, no leading '\', 8.3 names
err lfn_get_cwd(uint8_t drive, std::string &path); // 7147h: long names
err chdir(const char *path);                       // 3Bh
err lfn_chdir(const char *path);                   // 713Bh
err mkdir(const char *path);                       // 39h
err lfn_mkdir(const char *path);                   // 7139h
err rmdir(const char *path);                       // 3Ah (refused for a root or any drive's current directory)
err lfn_rmdir(const char *path);                   // 713Ah
err truename(const char *path, std::string &out);  // 60h: canonical 8.3 form "C:\DIR\FILE.TXT"
// 7160h: form 0 = full path as given (long where given), 1 = short (8.3) form, 2 = long form.
err lfn_truename(const char *path, uint8_t form, std::string &out);

// ---- handles ------------------------------------------------------------
// Open modes (low bits of AL / BX): 0 read, 1 write, 2 read/write; sharing bits accepted and ignored.
err create(const char *path, uint16_t attr, uint16_t &handle);     // 3Ch
err create_new(const char *path, uint16_t attr, uint16_t &handle); // 5Bh
err open(const char *path, uint8_t mode, uint16_t &handle);        // 3Dh
// 6C00h / 716Ch: action bits (DX) 01h open, 02h truncate, 10h create; `taken` = 1 opened, 2 created, 3 replaced.
err ext_open(const char *path, uint16_t mode, uint16_t attr, uint16_t action, uint16_t &handle, uint16_t &taken);
err lfn_ext_open(const char *path, uint16_t mode, uint16_t attr, uint16_t action, uint16_t &handle, uint16_t &taken);
err close(uint16_t handle);                                          // 3Eh
err read(uint16_t handle, void *buf, uint16_t count, uint16_t &got); // 3Fh
// 40h: a count of 0 sets the end of file at the current position.
err write(uint16_t handle, const void *buf, uint16_t count, uint16_t &written);
err seek(uint16_t handle, uint8_t whence, int32_t offset, uint32_t &pos); // 42h
err dup(uint16_t handle, uint16_t &copy);                                 // 45h
err force_dup(uint16_t handle, uint16_t target);                          // 46h
err commit(uint16_t handle);                                              // 68h
err get_file_time(uint16_t handle, uint16_t &time, uint16_t &date);       // 5700h
err set_file_time(uint16_t handle, uint16_t time, uint16_t date);         // 5701h
// 5C00h / 5C01h: lock and unlock a byte range of the handle's file; a range
// another handle holds gives error 21h. Locks go with the handle.
err lock_region(uint16_t handle, uint32_t offset, uint32_t length);
err unlock_region(uint16_t handle, uint32_t offset, uint32_t length);

// ---- names ----------------------------------------------------------------
err get_attributes(const char *path, uint16_t &attr);     // 4300h
err set_attributes(const char *path, uint16_t attr);      // 4301h
err lfn_get_attributes(const char *path, uint16_t &attr); // 7143h BL=0
err lfn_set_attributes(const char *path, uint16_t attr);  // 7143h BL=1
// 7143h BL=3 (last write) / BL=5 (last access) / BL=7 (creation) setters, DOS packed time and date.
err lfn_set_file_time(const char *path, uint8_t which, uint16_t time, uint16_t date);
err delete_file(const char *path);                // 41h
err lfn_delete_file(const char *path);            // 7141h (SI=0: no wildcards)
err rename(const char *from, const char *to);     // 56h: never replaces an existing target
err lfn_rename(const char *from, const char *to); // 7156h
// True when both paths name the same host file (compares host identities too).
bool same_file(const char *a, const char *b);

// ---- searches -------------------------------------------------------------
// The records of the searches are in talmora/dta.h.

void set_dta(mem::far_ptr dta);                  // 1Ah
mem::far_ptr get_dta();                          // 2Fh
err find_first(const char *spec, uint16_t attr); // 4Eh: fills the DTA
err find_next();                                 // 4Fh
// 714Eh: allowed/required attribute masks, date format (SI: 0 = 64-bit file time, 1 = DOS).
err lfn_find_first(const char *spec, uint8_t allowed, uint8_t required, uint16_t date_format, lfn_find_data &found,
                   uint16_t &search_handle);
err lfn_find_next(uint16_t search_handle, uint16_t date_format, lfn_find_data &found); // 714Fh
err lfn_find_close(uint16_t search_handle);                                            // 71A1h

// ---- IOCTL and drive facts --------------------------------------------------
err ioctl_get_info(uint16_t handle, uint16_t &info);    // 4400h
err ioctl_set_info(uint16_t handle, uint16_t info);     // 4401h
err ioctl_is_removable(uint8_t drive, bool &removable); // 4408h (drive 0 = default)
err ioctl_is_remote(uint8_t drive, uint16_t &dx);       // 4409h: bit 12 remote, bit 15 SUBST
err ioctl_get_drive_map(uint8_t drive, uint8_t &last);  // 440Eh
// 36h: AX = FFFFh (returned as err 0x0F) for an invalid drive. Counts clamp to 16 bits as DOS does.
err free_space(uint8_t drive, uint16_t &sectors_per_cluster, uint16_t &free_clusters, uint16_t &bytes_per_sector,
               uint16_t &total_clusters);
struct ext_free_space { // 7303h
    uint32_t sectors_per_cluster, bytes_per_sector, free_clusters, total_clusters;
    uint64_t free_bytes() const { return uint64_t(sectors_per_cluster) * bytes_per_sector * free_clusters; }
};
err lfn_free_space(const char *root, ext_free_space &out);
struct volume_info { // 71A0h
    std::string fs_name;
    uint16_t flags = 0;
    uint16_t max_name = 0;
    uint16_t max_path = 0;
};
err lfn_volume_info(const char *root, volume_info &out);
struct media_info { // 6900h
    uint32_t serial = 0;
    char label[12] = {};
    char fs_type[9] = {};
};
err get_media_info(uint8_t drive, media_info &out);
// 30h and 3306h: DOS 7.10 from the distribution's own kernel (OEM FDh), not in ROM or HMA.
struct version_info {
    uint8_t major = 0, minor = 0;
    uint8_t oem = 0;      // 30h AL=00h: BH
    uint8_t flags = 0;    // 30h AL=01h: BH (08h ROM, 10h HMA); 3306h: DH
    uint8_t revision = 0; // 3306h: DL bits 0-2
};
version_info get_version();
version_info get_true_version();
// 33FFh: the kernel's version text (DX:AX), ASCIZ in the machine's memory.
mem::far_ptr kernel_version_text();
uint8_t switch_char();    // 3700h
uint8_t boot_drive();     // 3305h: 1 = A:
bool get_verify();        // 54h
void set_verify(bool on); // 2Eh
bool get_break();         // 3300h
void set_break(bool on);  // 3301h

// 59h: the extended error of the last failed call.
struct extended_error_info {
    uint16_t code = 0;
    uint8_t error_class = 0, action = 0, locus = 0;
};
extended_error_info extended_error();

// ---- memory (the MCB chain) ------------------------------------------------
err alloc(uint16_t paragraphs, uint16_t &segment, uint16_t &largest); // 48h
err free(uint16_t segment);                                           // 49h
err resize(uint16_t segment, uint16_t paragraphs, uint16_t &largest); // 4Ah
uint16_t get_strategy();                                              // 5800h
err set_strategy(uint16_t strategy); // 5801h: 00h-02h low, 40h-42h upper only, 80h-82h upper first
uint8_t get_umb_link();              // 5802h
err set_umb_link(uint8_t linked);    // 5803h
mem::far_ptr list_of_lists();        // 52h (ES:BX); the first MCB segment is the word at BX-2
uint16_t get_psp();                  // 62h
void set_psp(uint16_t segment);      // 50h

// ---- file control blocks -----------------------------------------------------
// 29h options (AL).
enum : uint8_t {
    parse_skip_separators = 0x01, // blanks, at most one separator, blanks again
    parse_keep_drive = 0x02,      // no drive in the text: the drive byte stays
    parse_keep_name = 0x04,       // no name in the text: the name stays
    parse_keep_ext = 0x08,        // no extension in the text: the extension stays
};
// 29h AL results.
enum : uint8_t { parse_plain = 0x00, parse_wildcards = 0x01, parse_bad_drive = 0xFF };
// 29h: parses a file name at text into the FCB's drive, name and extension
// ('*' becomes '?'s); consumed = the characters taken (SI moved on).
uint8_t parse_filename(const char *text, uint8_t options, fcb_record &fcb, size_t &consumed);

// ---- processes ---------------------------------------------------------------
#pragma pack(push, 1)
struct exec_block {    // 4B00h parameter block
    uint16_t env_seg;  // 0 = a copy of the parent's environment
    mem::far_ptr tail; // length byte, text, CR
    mem::far_ptr fcb1;
    mem::far_ptr fcb2;
};
#pragma pack(pop)
err exec(const char *path, const exec_block &block); // 4B00h: errors 2, 5, 8, 11
uint16_t get_return_code();                // 4Dh: AH type (0 normal, 1 Ctrl-C, 2 critical error, 3 resident), AL code
[[noreturn]] void terminate(uint8_t code); // 4Ch
[[noreturn]] void keep_resident(uint8_t code, uint16_t paragraphs); // 31h

// ---- vectors -----------------------------------------------------------------
// Registers of a native interrupt handler (int 23h, 24h, 2Eh, ...).
struct regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0, flags = 0;
};
using native_handler = void (*)(regs &r);
void set_vector(uint8_t n, mem::far_ptr target); // 25h
mem::far_ptr get_vector(uint8_t n);              // 35h
// 25h for a handler written in this program: the vector gets an address the
// machine owns; raising the interrupt calls fn with the registers.
void set_vector_native(uint8_t n, native_handler fn);
// The address a native handler of this program has as entry n, without
// setting vector n: for an address kept elsewhere, such as a PSP's
// terminate address (entry 22h), which DOS goes on at when the program
// ends (4Ch, or an abort from int 23h or int 24h). A far null when this
// program can have no native handlers.
mem::far_ptr native_address(uint8_t n, native_handler fn);

// ---- date and time (the machine's clock; never the host's) -----------------
void get_date(uint16_t &year, uint8_t &month, uint8_t &day, uint8_t &weekday);       // 2Ah
uint8_t set_date(uint16_t year, uint8_t month, uint8_t day);                         // 2Bh: 0 or FFh
void get_time(uint8_t &hour, uint8_t &minute, uint8_t &second, uint8_t &hundredths); // 2Ch
uint8_t set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);  // 2Dh: 0 or FFh

// ---- country and code page (records in talmora/country.h) --------------------
struct country_record;
constexpr uint16_t current_country = 0xFFFF; // 65h: the current country or code page
// 38h: the record of a country (0 = the current one); BX comes back in
// country_code. Error 02h for a country the machine does not know.
err get_country(uint16_t country, country_record &out, uint16_t &country_code);
err set_country(uint16_t country); // 38h with DX = FFFFh; the code page stays
// 6501h-6507h: id, code page and country (current_country: the current
// ones), the reply written to buf (at most size bytes, at least 5); the
// count written in returned. Tables other than the current code page's
// need the page to be active: error 02h.
err ext_country_info(uint8_t id, uint16_t code_page, uint16_t country, void *buf, uint16_t size, uint16_t &returned);
uint8_t country_upcase_char(uint8_t c);                // 6520h
void country_upcase(void *buf, uint16_t length);       // 6521h
void country_upcase_asciiz(char *text);                // 6522h
uint16_t country_yes_no(uint8_t c);                    // 6523h: 0 no, 1 yes, 2 neither
err get_code_page(uint16_t &active, uint16_t &system); // 6601h
// 6602h: error 02h for a page the machine has no tables for.
err set_code_page(uint16_t active);

// ---- character I/O (through handles 0 and 1, as DOS does) --------------------
void put_char(uint8_t c);                  // 02h
void put_string(const char *dollar_ended); // 09h
uint8_t read_char_echo();                  // 01h (echoes, checks Ctrl-C)
uint8_t read_char_no_echo();               // 08h (checks Ctrl-C)
uint8_t read_char_raw();                   // 07h
bool char_ready();                         // 0Bh
// 06h: DL=FFh takes a waiting character without waiting (false: none, ZF
// set); any other DL writes it. Neither echoes nor checks Ctrl-C.
bool direct_console_input(uint8_t &c);
void direct_console_output(uint8_t c);
void flush_input(); // 0Ch: discards type-ahead (then call the function wanted)
// 0Ah: buf[0] = capacity, on return buf[1] = count, text from buf[2], CR stored.
void buffered_input(uint8_t *buf);

} // namespace dos
