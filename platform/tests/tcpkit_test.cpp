// The TCP/IP kit against real loopback peers run by the test itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "talmora/tcpkit.h"

namespace {

constexpr uint32_t loopback = 0x7f000001;

// A listening socket on 127.0.0.1 at a free port.
struct listener {
    int fd = -1;
    uint16_t port = 0;
    listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(loopback);
        socklen_t len = sizeof a;
        // Binding to port 0 lets the system choose a free port, and getsockname then reads it
        // back. Once listen succeeds, connections queue up before accept_one is called, so a test
        // can connect first and accept afterwards.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            ADD_FAILURE() << "listener: " << std::strerror(errno);
        port = ntohs(a.sin_port);
    }
    ~listener() { ::close(fd); }
    int accept_one() { return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
};

void write_all(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Blocks until the other side ends its stream; a receive error ends the loop as well.
std::string read_until_eof(int fd)
{
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<size_t>(n));
    return got;
}

void reset_close(int fd)
{
    // Lingering for zero seconds makes close drop unsent data and send a reset instead of an
    // orderly end.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// Connects a record to the listener and waits until it is established.
void open_established(tcpkit::tcp_socket &s, const listener &l)
{
    ASSERT_EQ(tcpkit::tcp_open(&s, 0, loopback, l.port), 0);
    ASSERT_EQ(tcpkit::sock_wait_established(&s, 5), 0);
}

// Reads with tick and fastread until the kit reports the connection gone.
std::string read_all(tcpkit::tcp_socket &s)
{
    std::string got;
    char buf[4096];
    // The loop depends on the tick staying true while received bytes are still unread; otherwise
    // the end of a reply would be missing. A read that finds nothing yet adds nothing, and the
    // loop goes round again.
    while (tcpkit::tcp_tick(&s)) {
        int n = tcpkit::sock_fastread(&s, buf, sizeof buf);
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

std::string pattern(size_t size)
{
    std::string s(size, '\0');
    // The letters repeat every 26 bytes, and i / 4096 shifts them by one in each block so that a
    // lost or swapped block shows: index 0 gives a, index 4096 gives v.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return s;
}

} // namespace

TEST(tcpkit_init, fails_only_when_the_setting_says_so)
{
    // Static because the hook is a lambda without captures, which cannot reach a local variable of
    // the test.
    static std::string printed;
    tcpkit::set_print_hook([](const char *t) {
        printed += t;
        return 0;
    });
    setenv("TALMORA_TCPKIT_FAIL", "1", 1);
    EXPECT_NE(tcpkit::sock_init(tcpkit::tcp_record_size, tcpkit::udp_record_size), 0);
    EXPECT_FALSE(printed.empty()) << "the reason goes through the print hook";
    // The value counts, not just the presence of the variable: "0" must not cause a failure.
    setenv("TALMORA_TCPKIT_FAIL", "0", 1);
    EXPECT_EQ(tcpkit::sock_init(tcpkit::tcp_record_size, tcpkit::udp_record_size), 0);
    unsetenv("TALMORA_TCPKIT_FAIL");
    EXPECT_EQ(tcpkit::sock_init(tcpkit::tcp_record_size, tcpkit::udp_record_size), 0);
    tcpkit::set_print_hook(nullptr);
    EXPECT_STRNE(tcpkit::version_text(), "");
}

TEST(tcpkit_init, socket_delay_setting)
{
    static const struct {
        const char *value;
        int delay;
    } cases[] = {
        {nullptr, 30}, {"", 30}, {"5", 5}, {"3600", 3600}, {"0", 30}, {"-2", 30}, {"7x", 30}, {"99999", 30},
    };
    // The setting changes between calls in one process, so it has to be read anew each time.
    // Values that are not whole numbers, are below 1 or are far too large fall back to 30.
    for (const auto &c : cases) {
        if (c.value)
            setenv("TALMORA_SOCKDELAY", c.value, 1);
        else
            unsetenv("TALMORA_SOCKDELAY");
        EXPECT_EQ(tcpkit::sock_delay(), c.delay) << (c.value ? c.value : "(unset)");
    }
    unsetenv("TALMORA_SOCKDELAY");
}

TEST(tcpkit_resolve, dotted_addresses_and_hosts_file)
{
    // The process id keeps test programs running at the same time out of each other's hosts file.
    auto dir = std::filesystem::temp_directory_path() / ("tcpkit-hosts-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string hosts = (dir / "hosts").string();
    FILE *f = std::fopen(hosts.c_str(), "w");
    std::fputs("# test hosts\n127.0.0.1 repo.test mirror.test\n10.0.0.9\tother.test # comment\n", f);
    std::fclose(f);
    setenv("TALMORA_HOSTS", hosts.c_str(), 1);

    static const struct {
        const char *name;
        uint32_t ip;
    } cases[] = {
        {"127.0.0.1", loopback},    {"10.1.2.3", 0x0a010203}, {"repo.test", loopback}, {"MIRROR.test", loopback},
        {"other.test", 0x0a000009}, {"comment", 0},           {"missing.test", 0},     {"", 0},
        {"256.1.1.1", 0},
    };
    unsigned long before = tcpkit::resolve_count();
    // The names cover a second name on a line, a tab as separator, another letter case, a word
    // that occurs only in a comment, and an octet over 255. Failure is address 0.
    for (const auto &c : cases) EXPECT_EQ(tcpkit::resolve(c.name), c.ip) << c.name;
    // Dotted addresses and failed lookups count too, so the total rises by nine.
    EXPECT_EQ(tcpkit::resolve_count() - before, std::size(cases));
    unsetenv("TALMORA_HOSTS");
    std::filesystem::remove_all(dir);
}

TEST(tcpkit_tcp, refused_connection_fails_the_wait)
{
    uint16_t port;
    {
        // Leaving the block closes the listener, so its port is known but nothing accepts on it
        // any more.
        listener gone;
        port = gone.port;
    }
    tcpkit::tcp_socket s;
    // The refusal may come back during the open or only during the wait; either is accepted, and
    // the abort must leave no descriptor in both cases.
    if (tcpkit::tcp_open(&s, 0, loopback, port) == 0) {
        EXPECT_EQ(tcpkit::sock_wait_established(&s, 5), -1);
    }
    tcpkit::sock_abort(&s);
    EXPECT_EQ(s.fd, -1);
    EXPECT_EQ(tcpkit::tcp_open(&s, 0, 0, 80), -1) << "address 0 is no host";
}

TEST(tcpkit_tcp, request_and_reply_arrive_whole_when_the_peer_closes_at_once)
{
    listener l;
    // Over 3 MB the reply outgrows usual socket buffers, so the peer is still sending while the
    // test reads and needs its own thread. The extra 17 bytes leave the last read short of a full
    // 4096-byte buffer.
    const std::string reply = pattern(3 * 1024 * 1024 + 17);
    std::string request_seen;
    std::thread peer([&] {
        int c = l.accept_one();
        char buf[64];
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        request_seen.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
        write_all(c, reply);
        ::close(c); // at once: the last bytes and the end of stream travel together
    });
    tcpkit::tcp_socket s;
    open_established(s, l);
    EXPECT_EQ(tcpkit::sock_write(&s, "hello\r\n", 7), 7);
    std::string got = read_all(s);
    // The peer thread writes request_seen, so it is read only after the join.
    peer.join();
    EXPECT_EQ(request_seen, "hello\r\n");
    EXPECT_EQ(got.size(), reply.size());
    // A plain true-or-false check keeps megabytes of text out of a failure message.
    EXPECT_TRUE(got == reply);
    EXPECT_TRUE(s.peer_closed);
    tcpkit::sock_close(&s);
    EXPECT_EQ(tcpkit::sock_wait_closed(&s, 5), 0);
    EXPECT_EQ(s.fd, -1);
}

TEST(tcpkit_tcp, writing_to_a_peer_that_has_gone_raises_no_signal)
{
    static const struct {
        const char *name;
        bool reset;
    } cases[] = {{"closed", false}, {"reset", true}};
    for (const auto &c : cases) {
        listener l;
        tcpkit::tcp_socket s;
        open_established(s, l);
        // The peer goes only once the kit has seen the connection up: a reset
        // that came first would rightly fail the wait instead.
        int fd = l.accept_one();
        ASSERT_GE(fd, 0) << c.name;
        if (c.reset)
            reset_close(fd);
        else
            ::close(fd);
        // The first block may go out before the peer's reset comes back:
        // then wait for the reset (poll always reports it; the time-out only
        // guards against a hang) and write again. A SIGPIPE would end the
        // test process here.
        const std::string block(16 * 1024, 'x');
        int rc = tcpkit::sock_write(&s, block.data(), block.size());
        if (rc >= 0) {
            pollfd p{s.fd, 0, 0};
            EXPECT_EQ(::poll(&p, 1, 30000), 1) << c.name << ": no reset came back";
            rc = tcpkit::sock_write(&s, block.data(), block.size());
        }
        EXPECT_EQ(rc, -1) << c.name;
        EXPECT_FALSE(tcpkit::tcp_tick(&s)) << c.name;
        // Frees the descriptor before the next case opens a new record.
        tcpkit::sock_abort(&s);
    }
}

TEST(tcpkit_tcp, orderly_close_and_abort_as_the_peer_sees_them)
{
    listener l;
    std::string seen;
    int last_errno = 0;
    std::thread peer([&] {
        int c = l.accept_one();
        seen = read_until_eof(c); // ends on our orderly close
        ::close(c);
        c = l.accept_one();
        char buf[16];
        // errno belongs to the thread and the following close may change it, so it is saved at
        // once.
        if (::recv(c, buf, sizeof buf, 0) < 0) last_errno = errno;
        ::close(c);
    });
    tcpkit::tcp_socket s;
    open_established(s, l);
    EXPECT_EQ(tcpkit::sock_write(&s, "bye", 3), 3);
    tcpkit::sock_close(&s);
    EXPECT_EQ(tcpkit::sock_wait_closed(&s, 5), 0);

    // The same record is opened again, which relies on the finished wait having released the first
    // connection.
    open_established(s, l);
    // No data was sent, so the peer's receive fails only because the abort resets the connection;
    // an orderly close would make it return 0.
    tcpkit::sock_abort(&s);
    peer.join();
    EXPECT_EQ(seen, "bye");
    EXPECT_EQ(last_errno, ECONNRESET);
}

TEST(tcpkit_tcp, wait_closed_gives_up_after_the_delay)
{
    listener l;
    int c = -1;
    std::thread peer([&] { c = l.accept_one(); });
    tcpkit::tcp_socket s;
    open_established(s, l);
    // After the join the accepted socket is in c and stays open, so the kit's close gets no
    // answer.
    peer.join();
    tcpkit::sock_close(&s);
    EXPECT_EQ(tcpkit::sock_wait_closed(&s, 1), -1) << "the peer never closes";
    // Giving up still releases the descriptor, so the record is not left half closed.
    EXPECT_EQ(s.fd, -1);
    ::close(c);
}

TEST(tcpkit_timer, deadlines)
{
    // A timeout of zero has already run out when it is checked, while the second lies too far
    // ahead to pass during the test.
    EXPECT_TRUE(tcpkit::chk_timeout(tcpkit::set_timeout(0)));
    EXPECT_FALSE(tcpkit::chk_timeout(tcpkit::set_timeout(60 * 1000)));
}
