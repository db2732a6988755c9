// The DPMI host's services that the package manager uses: the free-memory
// information of function 0500h, stood in for by the host's available memory
// (TALMORA_DPMI_FREE overrides it; see platform/README.md).
#pragma once
#include <cstdint>

namespace dpmi {

// The 48-byte block of 0500h. Fields the host cannot tell are 0xFFFFFFFF.
struct free_memory_info {
    uint32_t largest_free_block; // bytes
    uint32_t max_unlocked_pages;
    uint32_t max_locked_pages;
    uint32_t linear_space_pages;
    uint32_t total_unlocked_pages;
    uint32_t free_pages;
    uint32_t physical_pages;
    uint32_t free_linear_pages;
    uint32_t paging_file_pages;
    uint32_t reserved[3];
};
static_assert(sizeof(free_memory_info) == 48);

// 0500h: fills info. Always succeeds here (returns 0).
int get_free_memory_info(free_memory_info &info);

} // namespace dpmi
