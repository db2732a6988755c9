// TCP/IP kit: TCP sockets over non-blocking host sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "talmora/tcpkit.h"

namespace tcpkit {

namespace {

// How long tcp_tick waits for data, so that the callers' read loops wait
// instead of spinning.
constexpr int tick_wait_ms = 10;

// Polls fd for events until they come or the timer runs out; the revents, or
// 0 on time-out.
short wait_for(int fd, short events, timer until)
{
    // The deadline is absolute, so a retry after a signal waits only for the time that is left.
    for (;;) {
        timer now = set_timeout(0);
        // A passed deadline must give 0, which makes poll look once; a negative value would make
        // it wait without limit.
        int left = now >= until ? 0 : static_cast<int>(until - now);
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, left);
        // poll also reports POLLERR, POLLHUP and POLLNVAL unasked, so callers must test the bits
        // they get.
        if (r > 0) return p.revents;
        if (r == 0 || errno != EINTR) return 0;
    }
}

// Setting fd to -1 makes a second call harmless; failed and peer_closed keep their values.
void release(tcp_socket *s)
{
    if (s->fd >= 0) ::close(s->fd);
    s->fd = -1;
    s->established = false;
}

} // namespace

// Only starts the connection; sock_wait_established finds out whether it succeeded. The record is
// overwritten first, so sock_setbuf belongs after this call, and a descriptor still held in the
// record must be released before it.
int tcp_open(tcp_socket *s, uint16_t lport, uint32_t ip, uint16_t port)
{
    *s = tcp_socket{};
    if (ip == 0 || port == 0) return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (lport != 0) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(lport);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(ip);
    // On a non-blocking socket EINPROGRESS is the usual result and means the handshake is under
    // way.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    // The record takes the descriptor only now, so each failure path above closes its own local
    // copy.
    s->fd = fd;
    s->remote_ip = ip;
    s->remote_port = port;
    return 0;
}

void sock_setbuf(tcp_socket *s, uint8_t *buf, size_t size)
{
    s->rx_buf = buf;
    s->rx_size = size;
}

int sock_wait_established(tcp_socket *s, int seconds)
{
    if (s->fd < 0 || s->failed) return -1;
    if (s->established) return 0;
    short ev = wait_for(s->fd, POLLOUT, set_timeout(static_cast<unsigned>(seconds) * 1000));
    int error = 0;
    socklen_t len = sizeof error;
    // A refused connection wakes poll too, so SO_ERROR must confirm success. A time-out gives no
    // events and also marks the socket failed.
    if (!(ev & (POLLOUT | POLLERR | POLLHUP)) || ::getsockopt(s->fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0
        || error != 0) {
        s->failed = true;
        return -1;
    }
    s->established = true;
    return 0;
}

// True means the connection is still worth reading, not that data is there: a quiet wait of 10 ms
// also returns true.
bool tcp_tick(tcp_socket *s)
{
    if (s->fd < 0 || s->failed || s->peer_closed) return false;
    // While data streams in, the next read finds it (or the end) without a wait.
    if (s->backlog) {
        // Good for one tick only; sock_fastread sets it again if it fills its buffer again.
        s->backlog = false;
        return true;
    }
    short ev = wait_for(s->fd, POLLIN, set_timeout(tick_wait_ms));
    // Readable covers both data and the end of stream: the end is only
    // reported once sock_fastread has taken every byte before it.
    if (ev & POLLIN) return true;
    // Tested after POLLIN, so bytes that arrived before an error can still be read.
    if (ev & (POLLERR | POLLHUP | POLLNVAL)) {
        s->failed = true;
        return false;
    }
    return true;
}

// Returns len or -1, never a partial count; after -1 some of the bytes may already have been sent.
int sock_write(tcp_socket *s, const void *buf, size_t len)
{
    if (s->fd < 0 || s->failed) return -1;
    const char *p = static_cast<const char *>(buf);
    size_t done = 0;
    while (done < len) {
        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that
        // would end the program.
        ssize_t n = ::send(s->fd, p + done, len - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Each stall gets a fresh deadline, so sock_delay limits one wait for buffer space,
            // not the whole write.
            timer until = set_timeout(static_cast<unsigned>(sock_delay()) * 1000);
            if (wait_for(s->fd, POLLOUT, until) & POLLOUT) continue;
        }
        s->failed = true;
        return -1;
    }
    return static_cast<int>(len);
}

// 0 stands for no data yet, end of stream and failure alike; the next tcp_tick tells them apart.
int sock_fastread(tcp_socket *s, void *buf, size_t len)
{
    if (s->fd < 0 || s->failed || s->peer_closed || len == 0) return 0;
    ssize_t n = ::recv(s->fd, buf, len, MSG_DONTWAIT);
    if (n > 0) {
        // A full buffer hints at more to come: 512 bytes into 512 sets the flag, 100 into 512
        // clears it.
        s->backlog = static_cast<size_t>(n) == len;
        return static_cast<int>(n);
    }
    if (n == 0)
        s->peer_closed = true;
    else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        s->failed = true;
    return 0;
}

// Closes the sending side only. The peer can still send, and the descriptor stays open until
// sock_wait_closed or sock_abort releases it.
void sock_close(tcp_socket *s)
{
    if (s->fd >= 0) ::shutdown(s->fd, SHUT_WR);
}

int sock_wait_closed(tcp_socket *s, int seconds)
{
    // One deadline covers the whole drain, however much the peer still sends; what arrives is
    // thrown away.
    timer until = set_timeout(static_cast<unsigned>(seconds) * 1000);
    char scratch[4096];
    while (s->fd >= 0 && !s->peer_closed && !s->failed) {
        if (!(wait_for(s->fd, POLLIN, until) & (POLLIN | POLLERR | POLLHUP))) break;
        ssize_t n = ::recv(s->fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n == 0)
            s->peer_closed = true;
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            s->failed = true;
    }
    // 0 only if the peer's end of stream was seen; the descriptor is released either way.
    int rc = s->peer_closed ? 0 : -1;
    release(s);
    return rc;
}

void sock_abort(tcp_socket *s)
{
    if (s->fd >= 0) {
        // Lingering for zero seconds makes close reset the connection and drop unsent data, so it
        // must be set before release.
        linger l{1, 0};
        ::setsockopt(s->fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    release(s);
    s->failed = true;
}

} // namespace tcpkit
