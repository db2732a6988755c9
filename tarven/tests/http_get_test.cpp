// The download client against a scripted loopback server: the exact request
// bytes, the reply head, the body, the progress line and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "download.h"
#include "download_peer.h"
#include "net.h"
#include "talmora/tcpkit.h"

namespace fsys = std::filesystem;

namespace {

// C: is a fresh scratch directory for the whole test process, with a hosts
// file so that names resolve without DNS; D: is a full disk.
struct scratch_drive : testing::Environment {
    // Set by SetUp and read by the helpers and tests below, so it must not be used while static
    // objects are being built. The process id in the path keeps test programs running side by side
    // apart.
    static inline fsys::path root;
    void SetUp() override
    {
        root = fsys::temp_directory_path() / ("tarven-net-" + std::to_string(getpid()));
        fsys::create_directories(root);
        std::ofstream(root / "hosts") << "127.0.0.1 repo.test\n";
        fsys::create_directories(root / "full");
        // The full disk's folder lies inside C:'s, so the single remove_all in TearDown clears
        // both.
        setenv("TALMORA_DRIVES", ("C=" + root.string() + ";D=" + (root / "full").string() + ",full").c_str(), 1);
    }
    void TearDown() override { fsys::remove_all(root); }
};
// The initializer runs before main, which is what registers the environment in time for the first
// test. GoogleTest takes ownership, so the object must not be deleted here.
const auto *scratch = testing::AddGlobalTestEnvironment(new scratch_drive);

// A file that cannot be opened reads as an empty string. Use exists() where a missing file and an
// empty one must be told apart.
std::string host_file(const char *name)
{
    std::ifstream in(scratch_drive::root / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const char *name) { return fsys::exists(scratch_drive::root / name); }

std::string ok_reply(const std::string &body, const char *status = "HTTP/1.0 200 OK")
{
    return std::string(status) + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Bytes that climb by 18 or 19 (131 / 7 is about 18.7) and repeat only after 1,792 positions. A
// lost or swapped 4 KB block therefore changes the content, which a constant fill would hide.
std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 131 / 7);
    return s;
}

class http_get_test : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("TALMORA_HOSTS", (scratch_drive::root / "hosts").c_str(), 1);
        // A delay set for the stalled-server test must not shorten the waits of any other test.
        unsetenv("TALMORA_SOCKDELAY");
        ASSERT_EQ(net_init(), 0);
        // Names resolved by an earlier test would otherwise be answered from the cache, and the
        // resolve count below would be 0 instead of 1.
        dns_cache_clear();
        // Without this a file from an earlier test could pass for this one's download.
        fsys::remove(scratch_drive::root / "out.bin");
    }
};

} // namespace

TEST_F(http_get_test, request_bytes_direct_proxy_and_gopher)
{
    // The Host line carries the name without the port, also when the URL names one, and the tail
    // is the same with and without a proxy.
    const std::string http_request_tail =
        " HTTP/1.1\r\nHOST: repo.test\r\nCONNECTION: close\r\nUSER-AGENT: TARVEN\r\n\r\n";
    download_peer peer({{ok_reply("one")}, {ok_reply("two")}, {"gopher body"}});
    std::string port = std::to_string(peer.port);

    // The proxy port is ignored when the proxy name is null; the result is the number of body
    // bytes, here 3.
    EXPECT_EQ(http_get(("http://repo.test:" + port + "/a/b.zip").c_str(), "C:\\out.bin", nullptr, 8080, nullptr), 3);
    EXPECT_EQ(host_file("out.bin"), "one");
    // Through a proxy the request names the URL's own port, and goes to the proxy's.
    EXPECT_EQ(http_get("http://repo.test:8000/a/b.zip", "C:\\out.bin", "127.0.0.1", peer.port, nullptr), 3);
    EXPECT_EQ(host_file("out.bin"), "two");
    // A gopher download never uses the proxy.
    EXPECT_EQ(
        http_get(("gopher://repo.test:" + port + "/1/pub/index.gz").c_str(), "C:\\out.bin", "192.0.2.1", 1, nullptr),
        11);
    EXPECT_EQ(host_file("out.bin"), "gopher body");
    // The peer is stopped before its recorded requests are examined.
    peer.stop();

    ASSERT_EQ(peer.requests.size(), 3u);
    EXPECT_EQ(peer.requests[0], "GET /a/b.zip" + http_request_tail);
    // A proxy gets the whole URL in the request line, while a direct request carries just the
    // path.
    EXPECT_EQ(peer.requests[1], "GET http://repo.test:8000/a/b.zip" + http_request_tail);
    // Gopher sends a bare selector line. The item type "/1" at the front of the URL path is
    // dropped.
    EXPECT_EQ(peer.requests[2], "/pub/index.gz\r\n");
}

TEST_F(http_get_test, two_downloads_from_one_host_resolve_it_once)
{
    download_peer peer({{ok_reply("a")}, {ok_reply("b")}});
    std::string url = "http://repo.test:" + std::to_string(peer.port) + "/x";
    // The counter runs on across tests, so only the difference is meaningful: one lookup for the
    // first download and none for the second.
    unsigned long before = tcpkit::resolve_count();
    EXPECT_EQ(http_get(url.c_str(), "C:\\out.bin", nullptr, 0, nullptr), 1);
    EXPECT_EQ(http_get(url.c_str(), "C:\\out.bin", nullptr, 0, nullptr), 1);
    EXPECT_EQ(tcpkit::resolve_count() - before, 1u);
}

TEST_F(http_get_test, reply_heads)
{
    // The head decides between three outcomes. A refused status gives -1 and no file, and a
    // redirect is not followed. With a usable length, fewer bytes than announced is a failure, but
    // more is accepted: 2 announced and 3 sent returns 3. Without one, the body ends when the
    // server closes, so even a close inside the headers counts as an empty download with result 0.
    static const struct {
        const char *name;
        std::string reply;
        long result;
        const char *file; // nullptr: no file is left
    } cases[] = {
        {"HTTP/1.0 with length", ok_reply("body"), 4, "body"},
        {"HTTP/1.1, any case", ok_reply("body", "http/1.1 200 OK"), 4, "body"},
        {"LF line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi", 2, "hi"},
        {"no length", "HTTP/1.0 200 OK\r\n\r\nuntil close", 11, "until close"},
        {"length header any case", "HTTP/1.0 200 OK\r\ncontent-length:   3\r\n\r\nabc", 3, "abc"},
        {"length below 1 is unknown", "HTTP/1.0 200 OK\r\nContent-Length: -4\r\n\r\nabc", 3, "abc"},
        {"length beyond any number", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nabc", -1,
         nullptr},
        {"more than announced", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nabc", 3, "abc"},
        {"closed before the body", "HTTP/1.0 200 OK\r\n\r\n", 0, ""},
        {"closed inside the head", "HTTP/1.0 200 OK\r\nServer: x", 0, ""},
        {"moved", "HTTP/1.1 301 Moved Permanently\r\nLocation: /y\r\nContent-Length: 0\r\n\r\n", -1, nullptr},
        {"not found", "HTTP/1.0 404 File not found\r\n\r\nnope", -1, nullptr},
        {"other version", "HTTP/2 200\r\n\r\nx", -1, nullptr},
        {"200 in another place", "HTTP/1.1 2000 OK\r\n\r\nx", 1, "x"},
        {"empty status line", "\r\nHTTP/1.0 200 OK\r\n\r\nx", -1, nullptr},
        {"nothing at all", "", -1, nullptr},
        {"cut short of its length", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", -1, nullptr},
        {"nothing of its length", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n", -1, nullptr},
    };
    for (const auto &c : cases) {
        // A successful case leaves its file behind, which would make the next failing case look as
        // if it had written one.
        fsys::remove(scratch_drive::root / "out.bin");
        download_peer peer({{c.reply}});
        EXPECT_EQ(http_get(peer.url("f").c_str(), "C:\\out.bin", nullptr, 0, nullptr), c.result) << c.name;
        if (c.file)
            EXPECT_EQ(host_file("out.bin"), c.file) << c.name;
        else
            EXPECT_FALSE(exists("out.bin")) << c.name;
    }
}

TEST_F(http_get_test, a_head_line_ends_by_itself_after_4095_characters)
{
    // The 4,096th character starts a line of its own, which here is the length.
    std::string filler = "X-Filler: " + std::string(4095 - 10, 'f');
    // "X-Filler: " is 10 characters and 4,085 more make 4,095, so the length header follows on the
    // same line as sent. If it were taken as part of the filler, the length would be unknown and
    // the result 200.
    download_peer peer({{"HTTP/1.0 200 OK\r\n" + filler + "Content-Length: 300\r\n\r\n" + std::string(200, 'b')}});
    EXPECT_EQ(http_get(peer.url("f").c_str(), "C:\\out.bin", nullptr, 0, nullptr), -1)
        << "the length was read, so 200 of 300 bytes is short";
}

TEST_F(http_get_test, the_body_arrives_whole_when_the_server_closes_at_once)
{
    // Three bytes over 5 MiB, so the last read is a short one. The same body is sent with and
    // without a length, to cover both ways of finding its end.
    const std::string body = pattern(5 * 1024 * 1024 + 3);
    download_peer peer({{ok_reply(body)}, {"HTTP/1.0 200 OK\r\n\r\n" + body}});
    EXPECT_EQ(http_get(peer.url("big.zip").c_str(), "C:\\out.bin", nullptr, 0, nullptr),
              static_cast<long>(body.size()));
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
    EXPECT_TRUE(host_file("out.bin") == body);
    EXPECT_EQ(http_get(peer.url("big.zip").c_str(), "C:\\out.bin", nullptr, 0, nullptr),
              static_cast<long>(body.size()));
    EXPECT_TRUE(host_file("out.bin") == body);
}

TEST_F(http_get_test, progress_line_at_the_close)
{
    // The name shown is the last part of the URL. The percentage needs a known length above 100:
    // 100 bytes show none, and 101 of 101 show [101%], which is what whole-number division gives
    // when 101 / 100 is taken first (1) and 101 is divided by it.
    static const struct {
        const char *name;
        std::string reply;
        const char *progress;
        const char *shown;
    } cases[] = {
        {"with a length", ok_reply(std::string(1000, 'x')), "Downloading %s... %ld bytes",
         "\rDownloading pkg.zip... 1000 bytes [100%]\r\n"},
        {"without a length", "HTTP/1.0 200 OK\r\n\r\n" + std::string(1000, 'x'), "Downloading %s... %ld bytes",
         "\rDownloading pkg.zip... 1000 bytes\r\n"},
        {"length of 100", ok_reply(std::string(100, 'x')), "Downloading %s... %ld bytes",
         "\rDownloading pkg.zip... 100 bytes\r\n"},
        {"length of 101", ok_reply(std::string(101, 'x')), "%s:%ld", "\rpkg.zip:101 [101%]\r\n"},
        {"no format", ok_reply("x"), nullptr, ""},
    };
    for (const auto &c : cases) {
        download_peer peer({{c.reply}});
        // The capture surrounds just the download, so the text compared is all that http_get
        // printed.
        testing::internal::CaptureStdout();
        long got = http_get(peer.url("repo/pkg.zip").c_str(), "C:\\out.bin", nullptr, 0, c.progress);
        std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_GT(got, 0) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(http_get_test, progress_line_while_the_body_trickles_in)
{
    // 1,000 bytes over about 4.5 s: the line is shown again once two seconds
    // have passed since the clock, which starts a second after the start.
    download_peer::answer slow{"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n"};
    slow.trickle.assign(10, std::string(100, 'x'));
    // Ten pieces at 450 ms each make the 4.5 seconds, long enough for at least one line before the
    // closing one.
    slow.trickle_ms = 450;
    download_peer peer({slow});
    testing::internal::CaptureStdout();
    long got = http_get(peer.url("pkg.zip").c_str(), "C:\\out.bin", nullptr, 0, "%s %ld");
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, 1000);

    // Must stop the test on failure, because the next line subtracts this ending's length from the
    // size.
    ASSERT_TRUE(shown.ends_with("\rpkg.zip 1000 [100%]\r\n")) << shown;
    std::string earlier = shown.substr(0, shown.size() - std::string("\rpkg.zip 1000 [100%]\r\n").size());
    ASSERT_FALSE(earlier.empty()) << "no line before the last: " << shown;
    size_t at = 0;
    // Below zero, so a first line that reports 0 bytes still counts as progress.
    long last = -1;
    while (at < earlier.size()) {
        // Each line begins with a carriage return and has no line end, so the search starts one
        // past the current one. For the last line nothing is found and the rest of the text is
        // taken.
        size_t next = earlier.find('\r', at + 1);
        std::string line = earlier.substr(at, next == std::string::npos ? std::string::npos : next - at);
        long bytes = -1, percent = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "\rpkg.zip %ld [%ld%%]", &bytes, &percent), 2) << line;
        // With 1,000 bytes announced, the percentage is the byte count over 10: 300 bytes show
        // 30%.
        EXPECT_EQ(percent, bytes / 10) << line;
        EXPECT_GT(bytes, last) << "once per two seconds at most: " << shown;
        last = bytes;
        at = next == std::string::npos ? earlier.size() : next;
    }
}

// Nothing is scripted to answer here. Each case must fail from its arguments alone: an unsupported
// scheme, a port above 65535, a name not in the hosts file, a path too long for the request, or a
// null URL or target.
TEST_F(http_get_test, refused_before_any_connection)
{
    static const struct {
        const char *name;
        std::string url;
    } cases[] = {
        {"ftp", "ftp://127.0.0.1/x/index.gz"},
        {"port out of range", "http://127.0.0.1:70000/x"},
        {"unknown host", "http://no-such-host.test/x"},
        {"request beyond the work buffer", "http://127.0.0.1:9/" + std::string(4100, 'p')},
    };
    for (const auto &c : cases) EXPECT_EQ(http_get(c.url.c_str(), "C:\\out.bin", nullptr, 0, nullptr), -1) << c.name;
    EXPECT_EQ(http_get(nullptr, "C:\\out.bin", nullptr, 0, nullptr), -1);
    EXPECT_EQ(http_get("http://127.0.0.1/x", nullptr, nullptr, 0, nullptr), -1);
    EXPECT_FALSE(exists("out.bin"));
}

TEST_F(http_get_test, stopped_server_and_unwritable_files)
{
    uint16_t port;
    {
        // The peer lives just long enough to obtain a free port. Once it is gone nothing listens
        // there, so a connection to that port fails.
        download_peer gone({});
        port = gone.port;
    }
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
    EXPECT_EQ(http_get(url.c_str(), "C:\\out.bin", nullptr, 0, nullptr), -1);
    // The URL's port plays no part here; the connection that fails is the one to the proxy.
    EXPECT_EQ(http_get("http://127.0.0.1:8000/x", "C:\\out.bin", "127.0.0.1", port, nullptr), -1) << "proxy stopped";

    download_peer peer({{ok_reply("abc")}, {ok_reply(pattern(100000))}});
    EXPECT_EQ(http_get(peer.url("x").c_str(), "C:\\NODIR\\out.bin", nullptr, 0, nullptr), -1);
    EXPECT_EQ(http_get(peer.url("x").c_str(), "D:\\out.bin", nullptr, 0, nullptr), -1) << "disk full";
    // A download that fails while writing removes what it had written.
    EXPECT_FALSE(fsys::exists(scratch_drive::root / "full" / "out.bin"));
}

// A reply without a length ends properly only when the server closes, so silence there is a
// failure, although the same bytes followed by a close would be a success. With a length, the
// download is complete once all of it has arrived, whether or not the server closes.
TEST_F(http_get_test, a_stalled_server_times_out)
{
    setenv("TALMORA_SOCKDELAY", "1", 1);
    static const struct {
        const char *name;
        const char *reply;
        long result;
    } cases[] = {
        {"silent", "", -1},
        {"inside the status line", "HTTP/1.0 2", -1},
        {"inside the headers", "HTTP/1.0 200 OK\r\nContent-", -1},
        {"inside the body", "HTTP/1.0 200 OK\r\n\r\npart of it", -1},
        {"short of its length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nbod", -1},
        // Keeps the connection open, but the announced body is all there.
        {"after its length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody", 4},
    };
    for (const auto &c : cases) {
        // The second value makes the peer keep the connection open after its reply. Only the last
        // case leaves a file, so none needs removing between cases.
        download_peer peer({{c.reply, true}});
        EXPECT_EQ(http_get(peer.url("x").c_str(), "C:\\out.bin", nullptr, 0, nullptr), c.result) << c.name;
        if (c.result < 0)
            EXPECT_FALSE(exists("out.bin")) << c.name;
        else
            EXPECT_EQ(host_file("out.bin"), "body") << c.name;
    }
    unsetenv("TALMORA_SOCKDELAY");
}
