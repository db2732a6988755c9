// The file-system side that machine start and EXEC call (src/fs.h). Weak
// until every program links it: a call site checks the function is there.
#pragma once
#include "fs.h"

namespace fs {
int init_fresh_machine(const char *argv0_host) __attribute__((weak));
void init_process() __attribute__((weak));
dos::err resolve_existing(const char *dos_path, std::string &host_path) __attribute__((weak));
std::string current_host_dir() __attribute__((weak));
bool dos_path_of_host(const std::string &host_path, std::string &dos_path) __attribute__((weak));
}  // namespace fs

namespace dos {
err truename(const char *path, std::string &out) __attribute__((weak));
}

namespace dos {
err read(uint16_t handle, void *buf, uint16_t count, uint16_t &got) __attribute__((weak));
err write(uint16_t handle, const void *buf, uint16_t count, uint16_t &written) __attribute__((weak));
}
