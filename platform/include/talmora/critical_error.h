// int 24h, the critical-error call: what AH tells the handler (AL holds the
// drive, DI's low byte the error code, BP:SI the device header) and what
// the handler answers in AL.
#pragma once
#include <cstdint>

namespace critical {

enum : uint8_t {
    ah_writing = 0x01,
    ah_area_mask = 0x06, // disk errors: where on the disk (area_*)
    ah_fail_allowed = 0x08,
    ah_retry_allowed = 0x10,
    ah_ignore_allowed = 0x20,
    ah_not_disk = 0x80, // a character device, or a bad FAT in memory
};
constexpr unsigned ah_area_shift = 1;
enum : uint8_t { area_dos = 0, area_fat = 1, area_root = 2, area_data = 3 };

// AL on return.
enum : uint8_t { answer_ignore = 0, answer_retry = 1, answer_abort = 2, answer_fail = 3 };

} // namespace critical
