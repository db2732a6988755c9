// DOS handles 0-19 of this program. DOS handle n is host descriptor n, so a
// program started by EXEC inherits exactly the DOS handles; every other host
// descriptor of the platform is close-on-exec. Internal to the platform.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/dos.h"

namespace fs {

constexpr int max_handles = 20;
constexpr uint8_t no_drive = 0xFF; // an inherited pipe, terminal or host file outside the drives

struct handle_rec {
    uint8_t used;
    uint8_t access;     // 0 read, 1 write, 2 read/write
    uint8_t device;     // device_id, 0 for a file
    uint8_t raw;        // device in binary mode (4401h bit 5)
    uint8_t written;    // file written since it was opened
    uint8_t drive;      // 0 = A:; no_drive for a handle on none
    uint8_t time_set;   // 5701h: keep this time at close
    uint8_t pending_lf; // console: the LF of a CR LF that did not fit
    uint16_t time, date;
    std::string host; // host path of a file (for attributes and times)
};

// Set when this program made a fresh machine: started from Linux, not by EXEC.
extern bool started_from_host;

handle_rec *handle(uint16_t h); // nullptr when h is not an open DOS handle
// Puts the host descriptor fd (close-on-exec, any number) under the lowest
// free DOS handle; 0 or 4 (fd closed then).
dos::err install(int fd, const handle_rec &rec, bool inherit, uint16_t &h);
// Opens a device for the access mode; a host descriptor or -1.
int open_device(uint8_t id, int access);

} // namespace fs
