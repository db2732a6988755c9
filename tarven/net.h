// TCP connections of the download client over the TCP/IP kit, and the
// run's cache of resolved host names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "talmora/tcpkit.h"

constexpr size_t net_rx_size = 2048;

// One TCP connection: the kit's socket record and its receive buffer.
struct net_conn {
    tcpkit::tcp_socket *sock;
    uint8_t *rxbuf;
    size_t rxsize;
};

// Starts TCP/IP once per run (later calls answer at once): silences the
// kit's own texts and starts the kit. 0 when the network is up.
int net_init();

// The IPv4 address of a host name or dotted address, 0 when it cannot be
// resolved. Names of up to 63 characters are kept in a 16-slot cache for
// the run; a full cache resolves new names each time.
uint32_t dns_resolve(const char *host);

// Empties the name cache (for tests).
void dns_cache_clear();

// Connects to ip:port, waiting up to the kit's socket delay. The
// connection, or nullptr with nothing left allocated.
net_conn *net_connect(uint32_t ip, uint16_t port);

// Writes all bytes and runs the kit once; the count written, -1 when the
// connection has died.
int net_send(net_conn *c, const void *data, size_t count);

// Runs the kit and takes what has arrived (at most capacity bytes): the
// count, 0 when nothing is there yet, -1 once the connection is closed and
// every byte before the close has been taken.
int net_recv(net_conn *c, void *buf, size_t capacity);

// Orderly close, waiting up to the socket delay for the peer; frees c.
void net_close(net_conn *c);

// Abortive close; frees c.
void net_abort(net_conn *c);
