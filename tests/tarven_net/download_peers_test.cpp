// http_get against real servers: the Python HTTP server in both protocol
// versions, tinyproxy and gophernicus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "download.h"
#include "net.h"
#include "real_peers.h"
#include "scratch_dir.h"

namespace fsys = std::filesystem;

namespace {

// Downloads one 300000-byte file with http_get from real servers on loopback and compares the
// returned length and the saved bytes with the original. A global environment maps drive C: before
// the first test; each test then gets a work directory with www/repo/index.gz and starts its own
// peers. Peers are local objects that stop when they go out of scope, also after a failed ASSERT.
std::string read_file(const fsys::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One scratch tree per process, as the machine takes its drive map once:
// c/ is drive C:, and each test gets a fresh work directory beside it whose
// www/repo/ holds what the servers offer.
struct scratch_tree : testing::Environment {
    // Static, so that the fixture can reach it without the environment object. It is empty until
    // SetUp has run.
    static inline fsys::path base;
    void SetUp() override
    {
        base = make_scratch_dir("tvnet");
        fsys::create_directories(base / "c");
        setenv("TALMORA_DRIVES", ("C=" + (base / "c").string()).c_str(), 1);
    }
    void TearDown() override { fsys::remove_all(base); }
};
// Initialising this variable registers the environment before main runs the tests. GoogleTest
// takes ownership of the object and deletes it.
const auto *tree = testing::AddGlobalTestEnvironment(new scratch_tree);

class download_peers : public testing::Test {
protected:
    fsys::path dir;
    std::string index;

    void SetUp() override
    {
        dir = scratch_tree::base / testing::UnitTest::GetInstance()->current_test_info()->name();
        fsys::create_directories(dir / "www" / "repo");
        // The pattern repeats every 251 bytes, which does not divide common buffer sizes: a lost
        // block of 1024 bytes shifts what follows by 20 and shows in the comparison.
        for (int i = 0; i < 300000; ++i) index += static_cast<char>(i * 7 % 251);
        std::ofstream(dir / "www" / "repo" / "index.gz", std::ios::binary) << index;
        // C: is shared by all tests, so an earlier download must not pass for this one's.
        fsys::remove(scratch_tree::base / "c" / "index.gz");
        ASSERT_EQ(net_init(), 0);
    }
    void TearDown() override { fsys::remove_all(dir); }

    std::string www() const { return (dir / "www").string(); }
    std::string fetched() const { return read_file(scratch_tree::base / "c" / "index.gz"); }
};

std::string http_url(uint16_t port, const char *path)
{
    return "http://127.0.0.1:" + std::to_string(port) + "/" + path;
}

} // namespace

TEST_F(download_peers, python_http_server_in_both_versions)
{
    for (const char *protocol : {"HTTP/1.0", "HTTP/1.1"}) {
        // Declared inside the loop, so the first server is stopped before the second one starts.
        real_peers::peer server;
        ASSERT_TRUE(real_peers::start_http_server(server, www(), protocol, (dir / "http.out").string()));
        std::string url = http_url(server.port, "repo/index.gz");
        testing::internal::CaptureStdout();
        // With no proxy host given, the proxy port 8080 must have no effect.
        long got = http_get(url.c_str(), "C:\\index.gz", nullptr, 8080, "Downloading %s... %ld bytes");
        std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, static_cast<long>(index.size())) << protocol;
        EXPECT_TRUE(fetched() == index) << protocol;
        // The file name is cut from the URL, and the captured text holds just the finished
        // progress line.
        EXPECT_EQ(shown, "\rDownloading index.gz... 300000 bytes [100%]\r\n") << protocol;

        EXPECT_EQ(http_get(http_url(server.port, "repo/missing.gz").c_str(), "C:\\X.GZ", nullptr, 0, nullptr), -1)
            << protocol << " 404";
        // Without the trailing slash the server answers with a redirect, which counts as a failure
        // and is not followed.
        EXPECT_EQ(http_get(http_url(server.port, "repo").c_str(), "C:\\X.GZ", nullptr, 0, nullptr), -1)
            << protocol << " 301 to repo/";
    }
}

TEST_F(download_peers, through_tinyproxy_in_absolute_form)
{
    real_peers::peer server, proxy;
    ASSERT_TRUE(real_peers::start_http_server(server, www(), "HTTP/1.0", (dir / "http.out").string()));
    ASSERT_TRUE(real_peers::start_http_proxy(proxy, dir.string()));
    std::string url = http_url(server.port, "repo/index.gz");
    EXPECT_EQ(http_get(url.c_str(), "C:\\index.gz", "127.0.0.1", proxy.port, nullptr), static_cast<long>(index.size()));
    EXPECT_TRUE(fetched() == index);
    // stop waits for the process to end, so the log is read when nothing more is being written to
    // it.
    proxy.stop();
    std::string log = read_file(dir / "tinyproxy.log");
    // A proxy is sent the whole URL, while a direct request names only the path, so this line
    // proves the route.
    EXPECT_NE(log.find("GET " + url + " HTTP/1.1"), std::string::npos) << log;
}

TEST_F(download_peers, gophernicus)
{
    real_peers::peer server;
    // The second path is the upper end of the directories opened to the server's user; www lies
    // below it.
    ASSERT_TRUE(
        real_peers::start_gopher_server(server, www(), scratch_tree::base.string(), (dir / "gopher.out").string()));
    // The 9 is the gopher item type for binary files and comes before the selector.
    std::string url = "gopher://127.0.0.1:" + std::to_string(server.port) + "/9/repo/index.gz";
    // The proxy arguments name port 1, where no peer was started, so success means that gopher
    // URLs bypass the proxy.
    EXPECT_EQ(http_get(url.c_str(), "C:\\index.gz", "127.0.0.1", 1, nullptr), static_cast<long>(index.size()));
    EXPECT_TRUE(fetched() == index);
}

TEST_F(download_peers, stopped_server)
{
    real_peers::peer server;
    ASSERT_TRUE(real_peers::start_http_server(server, www(), "HTTP/1.0", (dir / "http.out").string()));
    uint16_t port = server.port;
    server.stop();
    // With nothing listening any more the connection is refused, which gives the same -1 as an
    // HTTP error.
    EXPECT_EQ(http_get(http_url(port, "repo/index.gz").c_str(), "C:\\index.gz", nullptr, 0, nullptr), -1);
}
