// Program execution: external commands found along the current directory
// and PATH, batch files handed to the batch interpreter, programs run
// through DOS EXEC, and the exit code they leave.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/dos.h"

// Runs an external command: "X:" changes the drive; else the file found
// for name runs as a batch file or through EXEC with the tail.
void run_program(const std::string &name, const char *tail);

// The file to run for name (.COM, .EXE, .BAT in that order when it has no
// extension), in the current directory and then along PATH, made absolute;
// "" when there is none (a failure to make it absolute is reported).
std::string search_path(const std::string &name);

// Runs program with tail through EXEC; environment segment 0 gives the
// child a copy of the shell's: 0 when it ran, else the DOS error code.
dos::err exec_program(const std::string &program, const char *tail, uint16_t env_seg);

// Takes the exit code (or the EXEC error) into errorlevel and exit_reason,
// then reports them under /Z.
void fetch_exit_code(dos::err result);
// /Z: message 248 with errorlevel, exit_reason and the reason's text.
void report_exit_code();

// The last program's exit code (or the DOS error when EXEC failed), and how it ended.
extern uint16_t errorlevel;
extern int16_t exit_reason; // 0 normal, 1 Ctrl-Break, 2 critical error, 3 resident, -1 EXEC failed
extern uint8_t exit_report; // /Z: report both after every program
// The context store's block goes to the near heap while a program runs
// (not during LOADHIGH /L).
extern uint8_t context_parking;

// How exit_reason says a program ended.
enum : int16_t {
    reason_normal = 0,
    reason_break = 1,
    reason_critical = 2,
    reason_resident = 3,
    reason_exec_failed = -1,
};
