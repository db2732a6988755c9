// Far memory: copies, compares and scans in the machine's memory image.
#include "far_memory.h"

#include <algorithm>
#include <cstring>

// Addresses in the HMA keep segment FFFFh, the offset taking the rest.
static mem::far_ptr far_from_linear(uint32_t lin)
{
    if (lin >= 0xFFFF0) return mem::make_far(0xFFFF, uint16_t(lin - 0xFFFF0));
    return mem::make_far(uint16_t(lin >> 4), uint16_t(lin & 0x0F));
}

mem::far_ptr far_normalise(mem::far_ptr p) { return far_from_linear(mem::linear(p)); }

mem::far_ptr far_memchr(mem::far_ptr p, uint8_t c, size_t n)
{
    const uint8_t *host = mem::at(p, n);
    if (!host || n == 0) return {};
    const void *hit = std::memchr(host, c, n);
    if (!hit) return {};
    return far_from_linear(mem::linear(p) + uint32_t(static_cast<const uint8_t *>(hit) - host));
}

int far_memcmp(mem::far_ptr p, const void *near, size_t n)
{
    const uint8_t *host = mem::at(p, n);
    if (!host) return 1;
    return std::memcmp(host, near, n);
}

void far_memcpy(mem::far_ptr dst, mem::far_ptr src, size_t n) { far_memmove(dst, src, n); }

void far_memmove(mem::far_ptr dst, mem::far_ptr src, size_t n)
{
    uint8_t *to = mem::at(dst, n);
    const uint8_t *from = mem::at(src, n);
    if (!to || !from || to == from) return;
    std::memmove(to, from, n);
}

size_t far_strnlen(mem::far_ptr p, size_t max)
{
    uint32_t start = mem::linear(p);
    if (start >= mem::image_size) return 0;
    size_t room = std::min<size_t>(max, mem::image_size - start);
    const uint8_t *host = mem::at_linear(start, room);
    if (!host) return 0;
    const void *end = std::memchr(host, 0, room);
    return end ? size_t(static_cast<const uint8_t *>(end) - host) : room;
}

size_t far_strlen(mem::far_ptr p) { return far_strnlen(p, mem::image_size); }

void far_strcpy(mem::far_ptr dst, mem::far_ptr src)
{
    size_t n = far_strlen(src);
    if (mem::at(src, n + 1)) far_memmove(dst, src, n + 1);
}

std::string far_strdup_near(mem::far_ptr p)
{
    size_t n = far_strlen(p);
    const uint8_t *host = mem::at(p, n);
    return host ? std::string(reinterpret_cast<const char *>(host), n) : std::string();
}
