// The TCP/IP kit that the package manager links against, stood in for by
// POSIX sockets: start-up, IPv4 name lookup, TCP open with the socket delay
// as connect time-out, write, poll, read, orderly and abortive close, the
// kit's timers, its version text and its print hook. Settings are host
// variables (TALMORA_TCPKIT_FAIL, TALMORA_SOCKDELAY, TALMORA_HOSTS; see
// platform/README.md). Addresses are IPv4 in host byte order.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tcpkit {

// Sizes of the kit's socket records, as the kit's users allocate them.
constexpr size_t tcp_record_size = 4470;
constexpr size_t udp_record_size = 1740;

// One TCP socket record. The caller owns the storage; the kit fills it in
// tcp_open and keeps a host descriptor in it until sock_wait_closed or
// sock_abort releases it.
struct tcp_socket {
    int fd = -1;
    uint32_t remote_ip = 0;
    uint16_t remote_port = 0;
    bool established = false;
    bool peer_closed = false;  // the peer's end of stream has been read
    bool failed = false;       // reset, or a host error: nothing more arrives
    bool backlog = false;      // the last read filled its buffer: more is likely waiting
    uint8_t *rx_buf = nullptr; // what sock_setbuf gave; the host socket buffers
    size_t rx_size = 0;
};

// Texts the kit prints go through this hook; it answers -1 for a missing text.
// The default hook writes to the host's standard error.
using print_hook = int (*)(const char *text);
void set_print_hook(print_hook hook);

// Starts the kit. The record sizes are those of the caller's records.
// Returns 0, or -1 (after printing the reason through the hook) when no
// network is there: TALMORA_TCPKIT_FAIL set to anything but "" or "0".
int sock_init(size_t tcp_size, size_t udp_size);

// The kit's version text (one line, no line end).
const char *version_text();

// The socket delay in seconds (SOCKDELAY: TALMORA_SOCKDELAY, default 30).
int sock_delay();

// IPv4 address of a dotted address or a host name, 0 when it cannot be
// resolved. With TALMORA_HOSTS set, names come only from that hosts file.
uint32_t resolve(const char *name);

// Number of resolve calls made in this process (a probe for tests).
unsigned long resolve_count();

// Opens a connection to ip:port from local port lport (0 = any) without
// waiting for it. Returns 0, or -1 when the host refuses at once.
int tcp_open(tcp_socket *s, uint16_t lport, uint32_t ip, uint16_t port);

// Gives the socket its receive buffer (kept for the record; the host socket
// does the buffering).
void sock_setbuf(tcp_socket *s, uint8_t *buf, size_t size);

// Waits up to seconds for the connection to be established. Returns 0, or -1
// when it was refused, failed or timed out.
int sock_wait_established(tcp_socket *s, int seconds);

// Runs the kit: waits briefly (at most a few milliseconds) for something to
// arrive. Returns true while the connection is open or still holds unread
// bytes; false once it is gone (the peer's end of stream read, a reset, or
// never opened).
bool tcp_tick(tcp_socket *s);

// Writes all bytes, waiting while the host's queue is full (at most the
// socket delay without progress). Returns len, or -1 when the connection
// died. A peer that reset the connection raises no signal.
int sock_write(tcp_socket *s, const void *buf, size_t len);

// Reads what has arrived, up to len bytes, without waiting. Returns the
// count, 0 when nothing is there (the end of stream marks the socket closed).
int sock_fastread(tcp_socket *s, void *buf, size_t len);

// Starts an orderly close: no more sending.
void sock_close(tcp_socket *s);

// Waits up to seconds for the peer to close after sock_close, dropping what
// still arrives, then releases the host descriptor. Returns 0 when the peer
// closed in time, -1 otherwise (the descriptor is released either way).
int sock_wait_closed(tcp_socket *s, int seconds);

// Abortive close (the peer sees a reset); releases the host descriptor.
void sock_abort(tcp_socket *s);

// The kit's timers: a deadline ms milliseconds from now, and whether it passed.
using timer = uint64_t;
timer set_timeout(unsigned ms);
bool chk_timeout(timer t);

} // namespace tcpkit
