// bin/tarven with network repositories on real servers: HTTP in both
// versions, through tinyproxy, gopher, and the repositories that fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "real_peers.h"
#include "tarven_run.h"

namespace {

const char foo_index[] = "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n";

// A scratch drive whose host tree also holds www/, what the servers offer:
// www/repo/index.gz, and www/moved/index.gz/ (a directory, so the HTTP
// server answers 301).
struct net_drive : scratch_drive {
    std::string www = base + "/www";

    net_drive()
    {
        gzip_to(www + "/repo", foo_index);
        std::filesystem::create_directories(www + "/moved/index.gz");
    }

    void gzip_to(const std::string &dir, const std::string &text) const
    {
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/index", std::ios::binary) << text;
        std::string cmd = "gzip -n -f '" + dir + "/index'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    void config(const std::string &text) const { write("TALM/BIN/TARVEN.CFG", text); }

    std::string read(const std::string &host_path) const
    {
        std::ifstream in(host_path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

std::string http_repo(const real_peers::peer &server, const char *dir = "repo")
{
    return "http://127.0.0.1:" + std::to_string(server.port) + "/" + dir + "/";
}

std::string loaded(const std::string &repo) { return "Loading " + repo + "...\n"; }

} // namespace

TEST(tarven_net_repositories, http_repository_in_both_versions)
{
    for (const char *protocol : {"HTTP/1.0", "HTTP/1.1"}) {
        net_drive c;
        real_peers::peer server;
        ASSERT_TRUE(real_peers::start_http_server(server, c.www, protocol, c.base + "/http.out"));
        std::string repo = http_repo(server);
        c.config("REPO " + repo + "\n");
        run_result r = run_tarven(c, {"search"});
        EXPECT_EQ(r.code, 0) << protocol;
        EXPECT_EQ(r.out, loaded(repo) + "\nfoo - Foo tool\n") << protocol << "\n" << r.err;
        EXPECT_TRUE(c.exists("TEMP/tarven.db")) << protocol;
        EXPECT_NE(server.output().find("\"GET /repo/index.gz HTTP/1.1\" 200"), std::string::npos) << server.output();
    }
}

TEST(tarven_net_repositories, through_an_http_proxy)
{
    net_drive c;
    real_peers::peer server, proxy;
    ASSERT_TRUE(real_peers::start_http_server(server, c.www, "HTTP/1.0", c.base + "/http.out"));
    ASSERT_TRUE(real_peers::start_http_proxy(proxy, c.base));
    std::string repo = http_repo(server);
    c.config("REPO " + repo + "\nHTTP_PROXY 127.0.0.1\nHTTP_PROXYPORT " + std::to_string(proxy.port) + "\n");
    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.out, loaded(repo) + "\nfoo - Foo tool\n") << r.err;
    proxy.stop();
    std::string log = c.read(c.base + "/tinyproxy.log");
    EXPECT_NE(log.find("GET " + repo + "index.gz HTTP/1.1"), std::string::npos) << log;
}

TEST(tarven_net_repositories, gopher_repository)
{
    net_drive c;
    real_peers::peer server;
    ASSERT_TRUE(real_peers::start_gopher_server(server, c.www, c.base, c.base + "/gopher.out"));
    std::string repo = "gopher://127.0.0.1:" + std::to_string(server.port) + "/9/repo/";
    c.config("REPO " + repo + "\n");
    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.out, loaded(repo) + "\nfoo - Foo tool\n") << r.err;
}

TEST(tarven_net_repositories, failing_repositories_are_skipped)
{
    net_drive c;
    c.gzip_to(c.root + "/PKGS", "QZ-REPOv1\nbar\t2.1\tBar utility\t01234567\n");
    real_peers::peer server, stopped;
    ASSERT_TRUE(real_peers::start_http_server(server, c.www, "HTTP/1.1", c.base + "/http.out"));
    ASSERT_TRUE(real_peers::start_http_server(stopped, c.www, "HTTP/1.0", c.base + "/stopped.out"));
    stopped.stop();
    const std::string failing[] = {
        "ftp://127.0.0.1/repo/", http_repo(server, "missing"), // 404
        http_repo(server, "moved"),                            // 301
        http_repo(stopped),                                    // nothing listens
    };
    std::string cfg, expected;
    for (const std::string &repo : failing) {
        cfg += "REPO " + repo + "\n";
        expected += loaded(repo) + "Repository download failed!\n";
    }
    c.config(cfg + "REPO C:\\PKGS\n");
    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected + loaded("C:\\PKGS\\") + "\nbar - Bar utility\n") << r.err;
    EXPECT_FALSE(c.exists("TEMP/tarven.db")) << "no cache after a failed repository";
}

TEST(tarven_net_repositories, tcp_ip_starts_only_for_a_network_repository)
{
    net_drive c;
    c.gzip_to(c.root + "/PKGS", foo_index);
    c.config("REPO C:\\PKGS\n");
    run_result r = run_tarven(c, {"search"}, {{"TALMORA_TCPKIT_FAIL", "1"}});
    EXPECT_EQ(r.out, loaded("C:\\PKGS\\") + "\nfoo - Foo tool\n") << "local repositories need no network";

    c.config("REPO C:\\PKGS\nREPO http://127.0.0.1:1/repo/\n");
    r = run_tarven(c, {"search"}, {{"TALMORA_TCPKIT_FAIL", "1"}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Error: TCP/IP initialization failed!\n");
    EXPECT_EQ(r.err, "") << "the kit's own texts are silenced";
}
