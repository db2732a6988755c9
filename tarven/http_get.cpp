// Fetching one URL into one file: the request, the reply head, the body and
// the progress line.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "catalogue.h"
#include "download.h"
#include "net.h"
#include "talmora/crt.h"
#include "text.h"

namespace {

constexpr size_t work_size = 4096;

// Reads from one connection, giving up when nothing arrives for the kit's
// socket delay: a stalled server must not hold the program for ever.
struct reply_reader {
    net_conn *conn;
    unsigned idle_ms;
    tcpkit::timer idle_until;
};

void reader_start(reply_reader &r, net_conn *c)
{
    r.conn = c;
    r.idle_ms = static_cast<unsigned>(tcpkit::sock_delay()) * 1000;
    r.idle_until = tcpkit::set_timeout(r.idle_ms);
}

// Up to capacity bytes: the count (at least 1), 0 once the connection is
// closed, -1 when the server stalled.
int reader_read(reply_reader &r, void *buf, size_t capacity)
{
    for (;;) {
        int n = net_recv(r.conn, buf, capacity);
        if (n > 0) {
            r.idle_until = tcpkit::set_timeout(r.idle_ms);
            return n;
        }
        if (n < 0) return 0;
        if (tcpkit::chk_timeout(r.idle_until)) return -1;
    }
}

// What the status line and the headers may take together: a server that
// sends an endless line, or lines for ever, is refused once it is past.
constexpr size_t max_head_size = 64 * 1024;

// One line of the reply head, byte by byte: CR dropped, LF or the close ends
// it, and it ends by itself after capacity - 1 characters. Each byte is
// taken from budget. 0, -1 when the server stalled, -2 when the budget is
// spent.
int read_head_line(reply_reader &r, char *line, size_t capacity, size_t &budget)
{
    size_t len = 0;
    while (len + 1 < capacity) {
        char ch;
        if (budget == 0) return -2;
        int n = reader_read(r, &ch, 1);
        if (n < 0) return -1;
        if (n > 0) budget--;
        if (n == 0 || ch == '\n') break;
        if (ch != '\r') line[len++] = ch;
    }
    line[len] = '\0';
    return 0;
}

// Reads the status line and the headers: 0 with the expected length (0 when
// unknown), -1 for a status other than 200 or a stalled server, -2 when the
// head runs past max_head_size.
int read_reply_head(reply_reader &r, char *line, long &expected)
{
    expected = 0;
    size_t budget = max_head_size;
    int rc = read_head_line(r, line, work_size, budget);
    if (rc != 0) return rc;
    if (line[0] == '\0') return -1;
    if (strncasecmp(line, "HTTP/1.0 200", 12) != 0 && strncasecmp(line, "HTTP/1.1 200", 12) != 0) return -1;
    for (;;) {
        if ((rc = read_head_line(r, line, work_size, budget)) != 0) return rc;
        if (line[0] == '\0') return 0;
        if (strncasecmp(line, "CONTENT-LENGTH:", 15) == 0) {
            long long v = decimal_number(line + 15);
            expected = v < 1 ? 0 : v > LONG_MAX ? LONG_MAX : static_cast<long>(v);
        }
    }
}

// The request for the URL as one block in buf: its length, or -1 when it
// does not fit.
int format_request(char *buf, int protocol, bool via_proxy, const std::string &host, int32_t port,
                   const std::string &path)
{
    int len;
    if (protocol == url_gopher)
        len = std::snprintf(buf, work_size, "%s\r\n", path.c_str());
    else if (via_proxy)
        len =
            std::snprintf(buf, work_size,
                          "GET http://%s:%d/%s HTTP/1.1\r\nHOST: %s\r\nCONNECTION: close\r\nUSER-AGENT: TARVEN\r\n\r\n",
                          host.c_str(), static_cast<int>(port), path.c_str(), host.c_str());
    else
        len = std::snprintf(buf, work_size,
                            "GET /%s HTTP/1.1\r\nHOST: %s\r\nCONNECTION: close\r\nUSER-AGENT: TARVEN\r\n\r\n",
                            path.c_str(), host.c_str());
    return len < 0 || static_cast<size_t>(len) >= work_size ? -1 : len;
}

net_conn *connect_to(const std::string &host, int32_t port)
{
    if (port < 1 || port > 65535) return nullptr;
    uint32_t ip = dns_resolve(host.c_str());
    if (ip == 0) return nullptr;
    return net_connect(ip, static_cast<uint16_t>(port));
}

// The progress line: the label, the bytes so far and, with an expected
// length above 100, the percentage.
void show_progress(const char *format, const char *label, long received, long expected, bool last)
{
    crt::printf("\r");
    crt::printf(format, label, received);
    if (expected > 100) crt::printf(" [%ld%%]", received / (expected / 100));
    if (last) crt::printf("\n");
    crt::fflush(crt::c_stdout);
}

// The body goes to the file in blocks of this size: the reads stay at the
// work buffer's size, the file sees a few large writes.
constexpr size_t file_block = 64 * 1024;

// A download's byte count is a signed 32-bit number: a body that goes on
// past it is refused (its file removed) instead of filling the disk.
constexpr long max_body = 2147483647;

// Receives the body into f until the server closes: the byte count, or -1
// when the server stalled or the file could not take the bytes. A server
// that stalls after the whole announced length instead of closing has
// delivered the body (stalled is set; the connection is then to be aborted).
long receive_body(reply_reader &r, crt::FILE *f, long expected, const char *progress, const char *label, time_t start,
                  bool &stalled)
{
    stalled = false;
    std::unique_ptr<char[]> block(new (std::nothrow) char[file_block]);
    if (!block) return -1;
    size_t held = 0;
    long received = 0;
    time_t clock = start + 1;
    for (;;) {
        if (held + work_size > file_block) {
            if (crt::fwrite(block.get(), 1, held, f) != held) return -1;
            held = 0;
        }
        int n = reader_read(r, block.get() + held, work_size);
        if (n < 0) {
            if (expected == 0 || received < expected) return -1;
            stalled = true;
            n = 0;
        }
        if (progress) {
            time_t now = crt::time(nullptr);
            if (n == 0)
                show_progress(progress, label, received, expected, true);
            else if (now >= clock + 2) {
                show_progress(progress, label, received, expected, false);
                clock = now;
            }
        }
        if (n == 0) break;
        if (received > max_body - n) return -1; // more than any package or index holds
        held += static_cast<size_t>(n);
        received += n;
    }
    if (held > 0 && crt::fwrite(block.get(), 1, held, f) != held) return -1;
    return received;
}

} // namespace

long http_get(const char *url, const char *out_path, const char *proxy_host, int32_t proxy_port, const char *progress)
{
    if (!url || !out_path) return -1;
    const char *last_slash = std::strrchr(url, '/');
    const char *label = last_slash ? last_slash + 1 : url;
    time_t start = crt::time(nullptr);

    size_t url_len = std::strlen(url);
    std::unique_ptr<char[]> url_copy(new (std::nothrow) char[url_len + 1]);
    std::unique_ptr<char[]> buf(new (std::nothrow) char[work_size]);
    if (!url_copy) return -2;
    if (!buf) return -1;
    std::memcpy(url_copy.get(), url, url_len + 1);
    std::string host, path;
    int32_t port;
    int protocol = parse_url(url_copy.get(), host, port, path);
    if (protocol != url_http && protocol != url_gopher) return -1;

    bool via_proxy = protocol == url_http && proxy_host && *proxy_host;
    int request_len = format_request(buf.get(), protocol, via_proxy, host, port, path);
    if (request_len < 0) return -1;
    net_conn *c = via_proxy ? connect_to(proxy_host, proxy_port) : connect_to(host, port);
    if (!c) return -1;
    if (net_send(c, buf.get(), static_cast<size_t>(request_len)) < request_len) {
        net_abort(c);
        return -1;
    }

    reply_reader r;
    reader_start(r, c);
    long expected = 0;
    int head = protocol == url_http ? read_reply_head(r, buf.get(), expected) : 0;
    if (head != 0) {
        net_abort(c);
        if (head == -2) {
            catalogue_printf(11, 1, "Error: The reply of the server to %s has no end of its headers.", url);
            crt::puts("");
        }
        return -1;
    }
    crt::FILE *f = crt::fopen(out_path, "wb");
    if (!f) {
        net_abort(c);
        return -1;
    }
    bool stalled;
    long received = receive_body(r, f, expected, progress, label, start, stalled);
    if (received > 0 && !stalled)
        net_close(c);
    else
        net_abort(c);
    bool closed = crt::fclose(f) == 0;
    // A body cut short of its announced length is a failed download, not a
    // damaged file for the caller to find.
    if (received < 0 || !closed || (expected > 0 && received < expected)) {
        crt::remove(out_path);
        return -1;
    }
    return received;
}
