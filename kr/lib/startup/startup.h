// Start-up and exit: the tables of initialisers and exit routines run in
// priority order, and the argument vector from the exact command tail.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One initialiser or exit routine; a null routine has run already. The
// name is for the start-up report.
struct init_entry {
    void (*routine)();
    uint16_t priority;
    const char *name;
};

// Runs every entry once: the lowest priority first, among equal ones the
// later in the table; priorities above 256 never. Each entry is cleared
// before it runs, so running a table again runs nothing.
void run_priority_table(init_entry *first, init_entry *end);

// The arguments of a DOS command tail (the bytes after its length byte):
// argument 0 is the program's path. Blanks and tabs separate arguments; a
// double-quoted argument loses its quotes and ends at the closing quote; in
// any other argument a tab is kept, and a quoted stretch keeps its blanks
// and its quotes. CR, a zero byte or the end of the tail ends the scan.
// At most length bytes (characters and terminating zeros together) are
// stored. False (abnormal termination) when the path has no end within 127
// bytes.
bool build_argument_vector(const char *path, size_t path_room, const uint8_t *tail, size_t length,
                           std::vector<std::string> &args);

// The program's entry from DOS (after the machine's own start): hooks int
// 23h (ignored) and int 24h (recorded, answered Fail), checks the
// environment and memory, shrinks the program's block to its PSP and a
// nominal image, runs the initialisers, calls app_main with the argument
// vector and ends through exit_program with its result. Never returns.
[[noreturn]] void program_start(int host_argc, char **host_argv, int (*app_main)(int, char **));
// Runs the exit table, puts int 23h and int 24h back and ends with code (4Ch).
[[noreturn]] void exit_program(int code);
// "Abnormal program termination" on handle 2, then exit_program (3).
[[noreturn]] void abnormal_termination();
void write_standard_error(const char *text, unsigned length);

// What the int 24h handler recorded; an error counts when code, flags or drive is non-zero.
struct critical_error_record {
    uint32_t device; // far pointer (BP:SI) to the device header
    uint16_t code;   // the low byte of DI
    uint8_t flags;   // AH
    uint8_t drive;   // AL
};
extern critical_error_record critical_error;
// The critical-error dialog (a stand-in until the dialogs exist): shows the
// record and returns the answer in the int 24h coding; it clears the record.
extern int (*critical_error_dialog)();
// 0 when nothing is recorded, else the dialog's answer.
int check_critical_error();

extern uint8_t long_names_active; // 71h: the long-name services are used
extern int arg_count;
extern char **arg_vector;
extern uint16_t dos_version, psp_segment, env_segment, env_size, top_of_memory, end_of_program;
constexpr unsigned stack_size = 20480;
constexpr unsigned env_limit = 32767;

// The initialisers as they ran (names), for the start-up report.
extern std::vector<const char *> initialisers_run;
