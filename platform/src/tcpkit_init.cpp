// TCP/IP kit: start-up, settings, version text, print hook and timers.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "talmora/tcpkit.h"

namespace tcpkit {

namespace {

// Keeps the kit's print hook, reads its settings from the environment on each call, and supplies
// its millisecond timers. A timer is an absolute deadline on the monotonic clock, so changes to
// the wall clock do not disturb it.
int print_to_stderr(const char *text)
{
    if (!text) return -1;
    size_t len = std::strlen(text);
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (len > 0) {
        ssize_t n = ::write(2, text, len);
        if (n <= 0) break;
        text += n;
        len -= static_cast<size_t>(n);
    }
    return 0;
}

print_hook current_hook = print_to_stderr;

} // namespace

void set_print_hook(print_hook hook) { current_hook = hook ? hook : print_to_stderr; }

int sock_init(size_t tcp_size, size_t udp_size)
{
    const char *fail = std::getenv("TALMORA_TCPKIT_FAIL");
    // Unset, empty or exactly "0" lets start-up go on; other values make it fail.
    if (fail && *fail && std::strcmp(fail, "0") != 0) {
        current_hook("No packet driver found.\n");
        return -1;
    }
    if (tcp_size < tcp_record_size || udp_size < udp_record_size) {
        current_hook("Socket records too small.\n");
        return -1;
    }
    return 0;
}

const char *version_text() { return "TCP/IP kit 2.2.11 for Talmora (POSIX sockets, IPv4)"; }

int sock_delay()
{
    const char *text = std::getenv("TALMORA_SOCKDELAY");
    if (!text || !*text) return 30;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 3600: "10s", "0" and "3601" all give the default
    // 30.
    if (*end != '\0' || v < 1 || v > 3600) return 30;
    return static_cast<int>(v);
}

timer set_timeout(unsigned ms)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<timer>(ts.tv_sec) * 1000 + static_cast<timer>(ts.tv_nsec / 1000000) + ms;
}

// A deadline counts as passed in the very millisecond it names.
bool chk_timeout(timer t) { return set_timeout(0) >= t; }

} // namespace tcpkit
