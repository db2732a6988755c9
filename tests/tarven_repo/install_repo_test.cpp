// bin/tarven install of packages from an HTTP repository and a local one:
// the newest version, the menu when versions cannot be ordered, the
// refusals (wrong CRC, missing package, failed download), and downloads
// through tinyproxy and from a gopher repository.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "repo_drive.h"

namespace {

struct RepoInstall : ::testing::Test {
    repo_drive c;

    void SetUp() override
    {
        ASSERT_TRUE(c.serve());
        c.config("MAXCACHETIME 0\r\n");
    }
    std::string both_loaded() const { return loaded(c.http_repo()) + loaded(c.local_repo()); }
    std::string installed(const std::string &name) const
    {
        return " bin\\" + name
            + ".exe -> C:\\TALM\\bin\\\n"
              " appinfo\\"
            + name
            + ".lsm -> C:\\TALM\\appinfo\\\n"
              "Package "
            + name + " installed: 2 files extracted, 0 errors.\n";
    }
    std::string downloading(const std::string &name) const
    {
        return "Downloading package " + c.http_repo() + name + ".zip...\n";
    }
};

} // namespace

TEST_F(RepoInstall, newest_version_of_either_repository_installs_without_a_question)
{
    c.publish(c.http_dir, "foo", "1.0");
    c.publish(c.local_dir, "foo", "1.1");
    run_result r = run_tarven(c, {"install", "foo"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, both_loaded() + installed("foo")) << r.err;
    EXPECT_TRUE(c.read("TALM/BIN/foo.exe") == repo_drive::program("foo", "1.1"));
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "foo 1.1\n");
    EXPECT_EQ(run_tarven(c, {"install", "FOO"}).out,
              both_loaded() + "Package FOO is already installed! You might want to use the 'update' action.\n");

    // Newer over HTTP: downloaded to TEMP with the progress line.
    c.publish(c.http_dir, "bar", "2.0");
    c.publish(c.local_dir, "bar", "1.9");
    r = run_tarven(c, {"install", "bar"});
    std::string head = both_loaded() + downloading("bar");
    EXPECT_EQ(r.out.substr(0, head.size()), head) << r.out;
    // One progress line, then the install.
    std::string rest = r.out.substr(std::min(head.size(), r.out.size()));
    size_t end = rest.find('\n');
    ASSERT_NE(end, std::string::npos) << r.out;
    EXPECT_TRUE(std::regex_match(rest.substr(0, end),
                                 std::regex("\rDownloading bar\\.zip\\.\\.\\. [0-9]+ bytes( \\[[0-9]+%\\])?")))
        << r.out;
    EXPECT_EQ(rest.substr(end + 1), installed("bar"));
    EXPECT_TRUE(c.read("TALM/BIN/bar.exe") == repo_drive::program("bar", "2.0"));
    EXPECT_TRUE(c.read("TEMP/tarven.tmp") == c.read("../www/repo/bar.zip"));
    EXPECT_NE(c.server.output().find("\"GET /repo/bar.zip HTTP/1.1\" 200"), std::string::npos);
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "bar 2.0\nfoo 1.1\n");
}

TEST_F(RepoInstall, versions_that_cannot_be_ordered_are_chosen_from_a_menu)
{
    c.publish(c.http_dir, "bar", "1.0");
    c.publish(c.local_dir, "bar", "1.0beta");
    // The local repository's version was merged last: it heads the list.
    std::string menu = "\nbar is available from several repositories. Choose which one to use:\n"
                       " 1) bar 1.0beta (C:\\PKGS\\)\n"
                       " 2) bar 1.0 ("
        + c.http_repo() + ")\n";
    static const struct {
        const char *input;
        const char *version; // installed, or "" when the install is abandoned
        int invalid;
    } cases[] = {
        {"2\n", "1.0", 0},
        {"x\r\n1\r\n", "1.0beta", 1},
        {"", "", 1}, // end of standard input: one "Invalid choice!", no loop
        {"3\n0\n", "", 3},
    };
    for (const auto &k : cases) {
        run_result r = run_tarven_input(c, {"install", "bar"}, k.input);
        EXPECT_EQ(r.code, 0);
        std::string answers;
        for (int i = 0; i < k.invalid; i++) answers += "Your choice: Invalid choice!\n";
        std::string expect = both_loaded() + menu + answers;
        if (*k.version) expect += "Your choice: ";
        EXPECT_EQ(r.out.substr(0, expect.size()), expect) << k.input;
        if (*k.version) {
            EXPECT_NE(r.out.find(installed("bar")), std::string::npos) << r.out;
            EXPECT_TRUE(c.read("TALM/BIN/bar.exe") == repo_drive::program("bar", k.version)) << k.input;
            EXPECT_EQ(run_tarven(c, {"remove", "bar"}).code, 0);
        } else {
            EXPECT_EQ(r.out, expect);
        }
        EXPECT_EQ(c.tree("TALM"), std::vector<std::string>({"BIN", "BIN/TARVEN.CFG", "packages"})) << k.input;
    }
}

TEST_F(RepoInstall, refusals_install_nothing)
{
    c.publish(c.http_dir, "badnet", "1.0", false, "12345678");
    c.publish(c.local_dir, "badloc", "1.0", false, "ABCDEF01");
    c.publish(c.http_dir, "gone", "1.0");
    std::filesystem::remove(c.http_dir + "/gone.zip");
    c.publish(c.local_dir, "lost", "1.0");
    std::filesystem::remove(c.local_dir + "/lost.zip");
    const std::string wrong_crc = "Error: Downloaded package had wrong CRC. Installation aborted.\n";
    static const struct {
        const char *name;
        bool download;
        const char *message;
    } cases[] = {
        {"badnet", true, nullptr},
        {"badloc", false, nullptr},
        {"gone", true, "Error downloading package. Aborted.\n"},
        {"lost", false, "Error: Failed to open the downloaded package. Installation aborted.\n"},
        {"nosuch", false, "No package 'nosuch' found in online repositories.\n"},
    };
    for (const auto &k : cases) {
        run_result r = run_tarven(c, {"install", k.name});
        EXPECT_EQ(r.code, 0);
        std::string head = both_loaded() + (k.download ? downloading(k.name) : "");
        std::string message = k.message ? k.message : wrong_crc;
        EXPECT_EQ(r.out.substr(0, head.size()), head) << k.name;
        EXPECT_TRUE(r.out.size() >= message.size() && r.out.substr(r.out.size() - message.size()) == message)
            << k.name << ":\n"
            << r.out;
        EXPECT_EQ(c.tree("TALM"), std::vector<std::string>({"BIN", "BIN/TARVEN.CFG"})) << k.name;
    }
}

TEST_F(RepoInstall, package_download_goes_through_the_configured_proxy)
{
    real_peers::peer proxy;
    ASSERT_TRUE(real_peers::start_http_proxy(proxy, c.base));
    c.config("HTTP_PROXY 127.0.0.1\r\nHTTP_PROXYPORT " + std::to_string(proxy.port) + "\r\n");
    c.publish(c.http_dir, "foo", "1.0");
    run_result r = run_tarven(c, {"install", "foo"});
    EXPECT_NE(r.out.find(downloading("foo")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(installed("foo")), std::string::npos) << r.out;
    std::ifstream log(c.base + "/tinyproxy.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("GET http://127.0.0.1:" + std::to_string(c.server.port) + "/repo/foo.zip"), std::string::npos)
        << text;
}

TEST_F(RepoInstall, package_from_a_gopher_repository)
{
    real_peers::peer gopher;
    ASSERT_TRUE(real_peers::start_gopher_server(gopher, c.www, c.base, c.base + "/gopher.out"));
    std::string repo = "gopher://127.0.0.1:" + std::to_string(gopher.port) + "/9/repo/";
    c.write("TALM/BIN/TARVEN.CFG", "REPO " + repo + "\r\n");
    c.publish(c.http_dir, "foo", "1.0");
    run_result r = run_tarven(c, {"install", "foo"});
    EXPECT_EQ(r.out.rfind(loaded(repo) + "Downloading package " + repo + "foo.zip...\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(installed("foo")), std::string::npos) << r.out;
    EXPECT_TRUE(c.read("TALM/BIN/foo.exe") == repo_drive::program("foo", "1.0"));
}
