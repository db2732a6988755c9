// Program segment prefixes and environment blocks. Internal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "talmora/dos.h"

namespace proc {

// The host environment as a DOS environment: without TALMORA_* and the
// host PATH; TALMORA_PATH, when set, gives PATH.
std::vector<std::string> host_dos_environment(char **envp);

// The bytes of an environment block: strings, an extra NUL, the word 1 and
// the program name.
std::string env_block_bytes(const std::vector<std::string> &vars, const std::string &program);

// The same from strings as env_used_bytes gives them.
std::string env_block_from_strings(const std::string &strings, const std::string &program);

// Allocates a block for the bytes, owned by owner; 0, 8, or 10 (too large).
dos::err place_env_block(const std::string &bytes, uint16_t owner, uint16_t &seg);

// The strings of the environment block at seg, each with its NUL, without
// the extra NUL and the program name; 10 when no double NUL lies within 32 KB.
dos::err env_used_bytes(uint16_t seg, std::string &vars);

// Allocates and fills a PSP for a program; 0 or 8.
dos::err make_psp(uint16_t parent, uint16_t env_seg, const uint8_t *tail, size_t tail_len, uint16_t &psp);

// Sets the owner and name of a program's blocks.
void name_program_blocks(uint16_t psp, uint16_t env_seg, const std::string &program);

// The MCB name of a DOS program path: base name without extension, upper case, 8 at most.
std::string mcb_name_of(const std::string &program);

// The tail of a program started from Linux: its arguments joined by blanks,
// a blank in front, arguments with blanks quoted.
std::string tail_from_argv(int argc, char **argv);

// A command tail split into argv words: blanks separate, double-quoted groups keep their blanks.
std::vector<std::string> split_tail(const std::string &tail);

} // namespace proc
