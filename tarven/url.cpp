// Splitting download URLs into protocol, host, port and path.
#include <cstring>
#include <strings.h>

#include "download.h"

namespace {

// The decimal port between begin and end: 1 to 65535, else -1.
int32_t parse_port(const char *begin, const char *end)
{
    if (begin == end || end - begin > 5) return -1;
    int32_t port = 0;
    for (const char *p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9') return -1;
        port = port * 10 + (*p - '0');
    }
    return port >= 1 && port <= 65535 ? port : -1;
}

} // namespace

int parse_url(char *url, std::string &host, int32_t &port, std::string &path)
{
    int protocol = url_http;
    port = 80;
    path.clear();
    char *p = url;
    char *colon = std::strchr(url, ':');
    char *slash = std::strchr(url, '/');
    if (colon && (!slash || colon < slash) && std::strncmp(colon + 1, "//", 2) == 0) {
        *colon = '\0';
        if (strcasecmp(url, "gopher") == 0) {
            protocol = url_gopher;
            port = 70;
        } else if (strcasecmp(url, "http") != 0) {
            protocol = url_other;
        }
        p = colon + 3;
    }
    size_t host_len = std::strcspn(p, ":/");
    host.assign(p, host_len);
    p += host_len;
    if (*p == ':') {
        ++p;
        char *end = p + std::strcspn(p, "/");
        port = parse_port(p, end);
        if (port < 0) return -1;
        p = end;
    }
    if (*p == '/') {
        ++p;
        if (protocol == url_gopher && *p) ++p;
        path = p;
    }
    return protocol;
}
