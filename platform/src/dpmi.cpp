// DPMI free-memory information (0500h) from the host's available memory.
#include "talmora/dpmi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t largest_reported = 0x7FFFFFFF; // what a 32-bit host can hand out
constexpr uint32_t page = 4096;

// MemAvailable of /proc/meminfo in bytes, or 0 when it cannot be read.
uint64_t host_available()
{
    std::FILE *f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[128];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) break;
    std::fclose(f);
    return uint64_t(kib) * 1024;
}

// TALMORA_DPMI_FREE: the largest free block in bytes, a decimal number.
bool setting(uint64_t &bytes)
{
    const char *v = std::getenv("TALMORA_DPMI_FREE");
    if (!v || !*v) return false;
    char *end;
    unsigned long long n = std::strtoull(v, &end, 10);
    if (*end) return false;
    bytes = n;
    return true;
}

} // namespace

namespace dpmi {

int get_free_memory_info(free_memory_info &info)
{
    uint64_t bytes;
    if (!setting(bytes)) {
        bytes = host_available();
        if (bytes == 0) bytes = 64u << 20;
    }
    if (bytes > largest_reported) bytes = largest_reported;
    std::memset(&info, 0xFF, sizeof info);
    info.largest_free_block = uint32_t(bytes);
    info.free_pages = uint32_t(bytes / page);
    return 0;
}

} // namespace dpmi
