// TCP/IP kit: IPv4 name lookup (dotted addresses, a hosts file, the resolver).
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talmora/tcpkit.h"

namespace tcpkit {

namespace {

unsigned long lookups = 0;

uint32_t parse_dotted(const char *text)
{
    in_addr a{};
    if (inet_pton(AF_INET, text, &a) != 1) return 0;
    return ntohl(a.s_addr);
}

// Looks the name up in a hosts file ("address name alias..." lines, '#'
// comments), without regard to case as the resolver does.
uint32_t lookup_hosts_file(const char *path, const char *name)
{
    FILE *f = std::fopen(path, "r");
    if (!f) return 0;
    uint32_t found = 0;
    char line[1024];
    while (!found && std::fgets(line, sizeof line, f)) {
        if (char *hash = std::strchr(line, '#')) *hash = '\0';
        char *save = nullptr;
        char *addr = strtok_r(line, " \t\r\n", &save);
        if (!addr) continue;
        uint32_t ip = parse_dotted(addr);
        if (ip == 0) continue;
        while (char *word = strtok_r(nullptr, " \t\r\n", &save)) {
            if (strcasecmp(word, name) == 0) {
                found = ip;
                break;
            }
        }
    }
    std::fclose(f);
    return found;
}

uint32_t lookup_resolver(const char *name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
    uint32_t ip = ntohl(reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(res);
    return ip;
}

} // namespace

uint32_t resolve(const char *name)
{
    ++lookups;
    if (!name || !*name) return 0;
    if (uint32_t ip = parse_dotted(name)) return ip;
    const char *hosts = std::getenv("TALMORA_HOSTS");
    if (hosts && *hosts) return lookup_hosts_file(hosts, name);
    return lookup_resolver(name);
}

unsigned long resolve_count() { return lookups; }

} // namespace tcpkit
