// Hostile servers on 127.0.0.1 (reply heads without end, bodies without end,
// an index that unpacks to far more than a database holds) and two runs at
// once, one held by a slow server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "failure_drive.h"
#include "real_peers.h"

namespace {

// The hostile server in one of its modes, serving dir (gated by the file gate).
bool start_hostile(real_peers::peer &p, const std::string &mode, const std::string &out, const std::string &dir = ".",
                   const std::string &gate = "")
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = real_peers::free_port();
        if (p.start({"python3", TALMORA_HOSTILE_HTTP, mode, std::to_string(port), dir, gate}, port, out)) return true;
        p.stop();
    }
    return false;
}

// TEMP's files apart from the run's lock and its write test.
std::vector<std::string> temp_scratch(const failure_drive &drive)
{
    std::vector<std::string> left;
    for (const std::string &f : drive.tree("c/TEMP"))
        if (f != "tarven.tmp" && f != "tarven.db") left.push_back(f);
    return left;
}

TEST(HostileServers, endless_replies_end_with_an_error_and_leave_no_scratch_file)
{
    const struct {
        const char *mode;
        const char *fault; // TALMORA_FAULT: a TEMP that fills up, or ""
        const char *said;
    } cases[] = {
        {"endless-line", "", "has no end of its headers"},
        {"endless-headers", "", "has no end of its headers"},
        // The body goes on until TEMP is full (its first write fails).
        {"endless-body", "write:2:ENOSPC", "Repository download failed!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        failure_drive drive;
        real_peers::peer server;
        ASSERT_TRUE(start_hostile(server, c.mode, drive.base + "/server.out"));
        drive.write("TALM/BIN/TARVEN.CFG", "REPO http://127.0.0.1:" + std::to_string(server.port) + "/repo/\r\n");
        background_run r;
        r.start(drive, {"search"}, c.fault);
        EXPECT_EQ(r.finish_within(60), 0) << "still reading after 60 s";
        EXPECT_NE(r.output().find(c.said), std::string::npos) << r.output();
        EXPECT_EQ(temp_scratch(drive), std::vector<std::string>{}) << r.output();
        EXPECT_FALSE(drive.has("c/TEMP/tarven.db")); // a repository skipped: nothing cached
    }
}

// An index that unpacks to far more than a database holds (an honest and a
// lying ISIZE) is refused, not taken for an empty repository and cached.
TEST(HostileServers, an_index_bomb_is_refused)
{
    for (bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "lying size" : "honest size");
        failure_drive drive;
        std::string gz = drive.pkgs + "/index.gz";
        std::string cmd = "(printf 'QZ-REPOv1\\n'; head -c 100000000 /dev/zero) | gzip -1 -n > '" + gz + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        if (lying) {
            std::fstream f(gz, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(-4, std::ios::end);
            f.write("\x10\0\0\0", 4); // says 16 bytes
        }
        run_result r = drive.run({"search"});
        EXPECT_NE(r.out.find("An error occured while trying to load repository from tmp file...\nError code: "),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(lying ? "Error code: -20" : "Error code: -31"), std::string::npos) << r.out;
        EXPECT_EQ(temp_scratch(drive), std::vector<std::string>{});
        EXPECT_FALSE(drive.has("c/TEMP/tarven.db"));
    }
}

// A run that changes TEMP or DOSDIR while another is at work waits for it
// and says so: the first install is not broken by a listlocal or a search
// beside it, and a second package shipping the same file is refused instead
// of taking it.
TEST(TwoRuns, a_second_run_waits_for_the_first)
{
    for (const char *second : {"listlocal", "search", "install"}) {
        SCOPED_TRACE(second);
        failure_drive drive;
        std::string www = drive.base + "/www/repo";
        std::string gate = drive.base + "/gate";
        std::map<std::string, std::string> files;
        for (int i = 0; i < 40; i++) files["doc/f" + std::to_string(i) + ".txt"] = member_text("f", std::to_string(i));
        drive.publish("foo", "1.0", files, www);
        drive.publish("bar", "1.0", {{"doc/f7.txt", "bar's own f7"}}, www);
        real_peers::peer server;
        ASSERT_TRUE(start_hostile(server, "gated", drive.base + "/server.out", drive.base + "/www", gate));
        drive.write("TALM/BIN/TARVEN.CFG", "REPO http://127.0.0.1:" + std::to_string(server.port) + "/repo/\r\n");

        background_run first, other;
        first.start(drive, {"install", "foo"});
        // The server holds the package: the first run is at work, its lock taken.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server.output().find("GET repo/foo.zip") == std::string::npos
               && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(server.output().find("GET repo/foo.zip"), std::string::npos);
        other.start(drive,
                    second == std::string("install") ? std::vector<std::string>{"install", "bar"}
                                                     : std::vector<std::string>{second});
        EXPECT_TRUE(other.wait_for("Another TARVEN run is working on")) << other.output();
        std::ofstream(gate) << "open";
        EXPECT_EQ(first.finish(), 0);
        EXPECT_EQ(other.finish(), 0);
        EXPECT_NE(first.output().find("Package foo installed: 41 files extracted, 0 errors."), std::string::npos)
            << first.output();
        for (const auto &[member, content] : files) {
            ASSERT_EQ(drive.read("c/TALM/" + member), content) << member;
        }
        if (second == std::string("listlocal")) {
            EXPECT_NE(other.output().find("foo 1.0"), std::string::npos);
        }
        if (second == std::string("install")) {
            EXPECT_NE(other.output().find("Error: Package contains a file that already exists locally:\n "
                                          "C:\\TALM\\doc\\f7.txt"),
                      std::string::npos)
                << other.output();
        }
    }
}

} // namespace
