// The run's cache of resolved host names, in front of the kit's lookup.
#include <cstring>

#include "net.h"

namespace {

// Answers from a fixed table first and asks the network kit only on a miss, storing the result in
// the first free slot. Nothing is evicted: once sixteen names are held, a seventeenth is resolved
// anew on every call until dns_cache_clear.
constexpr int dns_slots = 16;
constexpr size_t dns_name_max = 63;

struct dns_slot {
    char name[dns_name_max + 1]; // empty: free
    uint32_t ip;
};

dns_slot dns_cache[dns_slots];

} // namespace

uint32_t dns_resolve(const char *host)
{
    size_t len = std::strlen(host);
    bool cacheable = len <= dns_name_max;
    if (cacheable) {
        for (const dns_slot &s : dns_cache)
            if (s.name[0] && std::strcmp(s.name, host) == 0) return s.ip;
    }
    uint32_t ip = tcpkit::resolve(host);
    // A failed lookup (0) is not stored, so the next call asks again.
    if (ip == 0 || !cacheable) return ip;
    for (dns_slot &s : dns_cache) {
        if (!s.name[0]) {
            std::memcpy(s.name, host, len + 1);
            s.ip = ip;
            break;
        }
    }
    return ip;
}

void dns_cache_clear()
{
    for (dns_slot &s : dns_cache) s = dns_slot{};
}
