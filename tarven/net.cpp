// TCP connections of the download client: start-up, connect, send, receive, close.
#include <new>

#include "net.h"

namespace {

// Set only after sock_init succeeds, so a failed start is tried again on the next net_init call.
bool net_up = false;

// The kit's progress texts are not for the user.
int print_nothing(const char *text) { return text ? 0 : -1; }

void free_conn(net_conn *c)
{
    // Either pointer may be null after a failed allocation in net_connect; delete accepts that.
    // The socket is not closed here, so callers close or abort an opened one first.
    delete c->sock;
    delete[] c->rxbuf;
    delete c;
}

} // namespace

int net_init()
{
    if (net_up) return 0;
    tcpkit::set_print_hook(print_nothing);
    if (tcpkit::sock_init(tcpkit::tcp_record_size, tcpkit::udp_record_size) != 0) return -1;
    net_up = true;
    return 0;
}

net_conn *net_connect(uint32_t ip, uint16_t port)
{
    net_conn *c = new (std::nothrow) net_conn{};
    if (!c) return nullptr;
    c->sock = new (std::nothrow) tcpkit::tcp_socket{};
    c->rxbuf = new (std::nothrow) uint8_t[net_rx_size];
    c->rxsize = net_rx_size;
    // One check covers both allocations, since free_conn copes with whichever half is missing.
    if (!c->sock || !c->rxbuf) {
        free_conn(c);
        return nullptr;
    }
    if (tcpkit::tcp_open(c->sock, 0, ip, port) != 0) {
        free_conn(c);
        return nullptr;
    }
    tcpkit::sock_setbuf(c->sock, c->rxbuf, c->rxsize);
    if (tcpkit::sock_wait_established(c->sock, tcpkit::sock_delay()) != 0 || !tcpkit::tcp_tick(c->sock)) {
        // From here the socket is open, so net_abort ends the connection before freeing, where the
        // earlier failures only free memory.
        net_abort(c);
        return nullptr;
    }
    return c;
}

int net_send(net_conn *c, const void *data, size_t count)
{
    int n = tcpkit::sock_write(c->sock, data, count);
    // The result is ignored: n reports the write alone.
    tcpkit::tcp_tick(c->sock);
    return n;
}

int net_recv(net_conn *c, void *buf, size_t capacity)
{
    if (!tcpkit::tcp_tick(c->sock)) return -1;
    return tcpkit::sock_fastread(c->sock, buf, capacity);
}

void net_close(net_conn *c)
{
    tcpkit::sock_close(c->sock);
    // The wait's result is not checked, so c is freed even when the peer never answers.
    tcpkit::sock_wait_closed(c->sock, tcpkit::sock_delay());
    free_conn(c);
}

void net_abort(net_conn *c)
{
    tcpkit::sock_abort(c->sock);
    free_conn(c);
}
