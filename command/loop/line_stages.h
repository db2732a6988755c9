// The batch line source and the hand-over of non-internal commands
// (expansion, aliases, redirections and pipes are in expand/).
#pragma once
#include <cstdint>
#include <string>

// The next line of the innermost batch file: 0 with the line and whether
// to echo it, -1 when there is none.
int batch_next_line(std::string &line, bool &echo);

// Runs an external command: "X:" changes the drive; a program found along
// the current directory and PATH runs through DOS EXEC.
void run_program(const std::string &name, const char *tail);

// The file to run for name (.COM, .EXE, .BAT when it has no extension),
// made absolute; "" when there is none.
std::string search_path(const std::string &name);

// The last program's exit code (or the DOS error when EXEC failed), and how it ended.
extern uint16_t errorlevel;
extern int16_t exit_reason; // 0 normal, 1 Ctrl-Break, 2 critical error, 3 resident, -1 EXEC failed
extern uint8_t exit_report; // /Z: report both after every program
