// A machine of its own on a scratch C: (under $TMPDIR) for the environment
// tests, with the shell's messages read from a copy of bin/command, and
// blocks laid out byte by byte.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "machine_run.h"

// The host directory of C: (made and the machine started on first use).
const std::string &env_root();

// A new block of size bytes holding exactly bytes (the rest cleared).
uint16_t block_with(const std::string &bytes, uint32_t size);
// The block's first n bytes.
std::string block_bytes_of(uint16_t segment, uint32_t n);

captured_output capture_output(const std::function<void()> &fn);
