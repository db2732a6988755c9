// bin/tarven search and vsearch on scratch drives: indexes made with the real
// gzip, the cache file and its checks, failing repositories, and an index
// fetched from an HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tarven_run.h"

namespace {

// Runs bin/tarven on scratch drives and compares its printed text with exact expected strings.
// db_drive adds a configuration file, gzipped indexes and a fixed clock to the plain drive. Runs
// on one drive share TEMP/tarven.db, so their order matters: the first loads the repositories and
// may write the cache, and a later one may answer from it. Tests change the configuration, the
// clock or the files between runs to see which source is used. The last test serves its index from
// a local web server.
const char foo_index[] = "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\nbar\t2.1\tBar utility\t0000ABCD\n";
// Packages come out sorted by name, so bar precedes foo although the index lists foo first.
const char foo_listing[] = "\nbar - Bar utility\nfoo - Foo tool\n";

std::string sh_quote(const std::string &s) { return "'" + s + "'"; }

// A scratch drive with a configuration file and repositories made by gzip.
struct db_drive : scratch_drive {
    // The current configuration text, kept so that a test can append to it and set it again.
    std::string cfg;

    explicit db_drive(const std::string &config) { set_config(config); }

    void set_config(const std::string &config)
    {
        cfg = config;
        write("TALM/BIN/TARVEN.CFG", config);
    }

    // Writes dir/index.gz below C: from text, through the real gzip (named:
    // the header stores the file name).
    void gzip_index(const std::string &dir, const std::string &text, bool named = true)
    {
        // The plain index only feeds gzip and is removed below, so the program finds nothing but
        // index.gz.
        write(dir + "/index", text);
        std::string d = root + "/" + dir;
        // Given a file, gzip stores the name "index" in the header; reading standard input with -n
        // leaves it out.
        std::string cmd = named ? "cd " + sh_quote(d) + " && gzip -f -c index > index.gz"
                                : "cd " + sh_quote(d) + " && gzip -n -c < index > index.gz";
        // ASSERT_EQ returns from this helper alone, which therefore has to be void. The failure is
        // recorded, but the calling test goes on.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::remove((d + "/index").c_str());
    }

    std::string read(const std::string &path) const
    {
        std::ifstream in(root + "/" + path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    run_result tarven(const std::vector<std::string> &args, const std::map<std::string, std::string> &env = {}) const
    {
        // Every run happens at the same noon unless env brings its own TALMORA_CLOCK, which
        // replaces this one. Without a fixed time the age of a cache would depend on the real
        // clock.
        std::map<std::string, std::string> e = {{"TALMORA_CLOCK", "2027-01-01 12:00:00"}};
        for (const auto &[k, v] : env) e[k] = v;
        return run_tarven(*this, args, e);
    }
};

TEST(tarven_db, search_loads_then_uses_the_cache_until_the_configuration_changes)
{
    db_drive c("REPO C:\\PKGS\n");
    c.gzip_index("PKGS", foo_index);
    run_result r = c.tarven({"search"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("Loading C:\\PKGS\\...\n") + foo_listing) << r.err;
    EXPECT_TRUE(c.exists("TEMP/tarven.db"));

    // Command and search word are in upper case to show that case is ignored. "TOOL" is found in
    // the description "Foo tool", not in the package name.
    r = c.tarven({"SEARCH", "TOOL"});
    EXPECT_EQ(r.out, "Package database loaded from local cache.\n\nfoo - Foo tool\n") << r.err;

    c.set_config(c.cfg + "# a comment\n"); // any change keys a new cache
    r = c.tarven({"search", "util"});
    EXPECT_EQ(r.out, "Loading C:\\PKGS\\...\n\nbar - Bar utility\n") << r.err;
    r = c.tarven({"search", "nothing"});
    EXPECT_EQ(r.out, "Package database loaded from local cache.\n\nNo package matched the search.\n");
}

TEST(tarven_db, index_without_a_stored_name)
{
    db_drive c("REPO C:\\PKGS\n");
    c.gzip_index("PKGS", foo_index, false);
    // Byte 3 of a gzip header holds the flags. Zero means that no optional field follows, so this
    // confirms that the input really lacks a name.
    ASSERT_EQ(c.read("PKGS/index.gz")[3], 0); // no FNAME
    EXPECT_EQ(c.tarven({"search"}).out, std::string("Loading C:\\PKGS\\...\n") + foo_listing);
}

TEST(tarven_db, vsearch_version_order_differs_between_fresh_build_and_cache)
{
    db_drive c("REPO C:\\ONE\nREPO C:\\TWO\n");
    c.gzip_index("ONE", "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n");
    // "FOO" and "foo" count as one package. The first repository's spelling and description are
    // shown, and both versions are listed under it.
    c.gzip_index("TWO", "QZ-REPOv1\nFOO\t1.1\tOther text\t0000ABCD\n");
    // Putting each version at the front of the list would give these orders: loading 1.0 and then
    // 1.1 leaves 1.1 first, and reading that list back from the cache the same way turns it round.
    const char versions_fresh[] = " -> ver 1.1 at C:\\TWO\\ [0000ABCD]\n -> ver 1.0 at C:\\ONE\\ [89ABCDEF]\n";
    const char versions_cached[] = " -> ver 1.0 at C:\\ONE\\ [89ABCDEF]\n -> ver 1.1 at C:\\TWO\\ [0000ABCD]\n";
    run_result r = c.tarven({"vsearch", "foo"});
    EXPECT_EQ(r.out,
              std::string("Loading C:\\ONE\\...\nLoading C:\\TWO\\...\n\nfoo - Foo tool\n") + versions_fresh + "\n")
        << r.err;
    r = c.tarven({"vsearch"});
    EXPECT_EQ(r.out,
              std::string("Package database loaded from local cache.\n\nfoo - Foo tool\n") + versions_cached + "\n")
        << r.err;
}

TEST(tarven_db, failing_repository_is_reported_and_no_cache_is_written)
{
    struct {
        const char *what;
        std::string gz; // bytes of the bad repository's index.gz; empty: made from bad_text
        std::string bad_text;
        std::string messages;
    } cases[] = {
        {"lower-case CRC", "", "QZ-REPOv1\nbaz\t1\tBaz\t89abcdef\n",
         "Error: invalid index file! Repository skipped.\n"
         "An error occured while trying to load repository from tmp file...\nError code: -7\n"},
        {"header CRC (FHCRC)", std::string("\x1f\x8b\x08\x02", 4) + std::string(20, '\0'), "",
         "An error occured while trying to load repository from tmp file...\nError code: -10\n"},
        {"no index at all", "-", "",
         "An error occured while trying to load repository from tmp file...\nError code: -3\n"},
    };
    for (const auto &k : cases) {
        // The bad repository comes first, so the listing also proves that loading goes on to the
        // good one after an error.
        db_drive c("REPO C:\\BAD\nREPO C:\\PKGS\n");
        c.gzip_index("PKGS", foo_index);
        // gz selects one of three setups: empty compresses bad_text, "-" writes no file at all,
        // and anything else is stored as the raw bytes of index.gz.
        if (k.gz.empty())
            c.gzip_index("BAD", k.bad_text);
        else if (k.gz != "-")
            c.write("BAD/index.gz", k.gz);
        run_result r = c.tarven({"search"});
        EXPECT_EQ(r.out, "Loading C:\\BAD\\...\n" + k.messages + "Loading C:\\PKGS\\...\n" + foo_listing)
            << k.what << r.err;
        // One failed repository is enough to prevent the cache, even though the other loaded.
        EXPECT_FALSE(c.exists("TEMP/tarven.db")) << k.what;
    }
}

TEST(tarven_db, bad_trailer_crc_keeps_the_old_cache)
{
    db_drive c("REPO C:\\PKGS\n");
    c.gzip_index("PKGS", foo_index);
    ASSERT_EQ(c.tarven({"search"}).code, 0);
    std::string cache = c.read("TEMP/tarven.db");
    ASSERT_FALSE(cache.empty());

    std::string gz = c.read("PKGS/index.gz");
    // A gzip file ends with a four-byte CRC and a four-byte length, so size() - 8 is the first CRC
    // byte. Flipping one bit makes the CRC wrong and leaves data and length intact.
    gz[gz.size() - 8] ^= 0x01; // the CRC-32 of the trailer
    c.write("PKGS/index.gz", gz);
    // The changed configuration makes the stored cache unusable. Without it the next run would
    // answer from the cache and never open the damaged index.
    c.set_config(c.cfg + "#\n");
    run_result r = c.tarven({"search"});
    // The unpacked index is not merged when its CRC is wrong.
    EXPECT_EQ(r.out,
              "Loading C:\\PKGS\\...\n"
              "An error occured while trying to load repository from tmp file...\n"
              "Error code: -30\n"
              "\nNo package matched the search.\n")
        << r.err;
    // The failed load must leave the earlier cache byte for byte as it was.
    EXPECT_EQ(c.read("TEMP/tarven.db"), cache);
}

TEST(tarven_db, cache_expires_after_maxcachetime)
{
    db_drive c("REPO C:\\PKGS\n");
    c.gzip_index("PKGS", foo_index);
    const std::string loading = "Loading C:\\PKGS\\...\n";
    const std::string cached = "Package database loaded from local cache.\n";
    // The configuration sets no MAXCACHETIME, so these cases test the default limit. A cache from
    // 12:00:00 is still used at 14:00:00, exactly 7200 seconds later, but not at 7201 seconds.
    struct {
        const char *clock;
        bool uses_cache;
    } cases[] = {
        {"2027-01-01 13:59:59", true},
        {"2027-01-01 14:00:00", true},
        {"2027-01-01 14:00:01", false},
        {"2027-01-01 11:59:59", false}, // stamped in the future
    };
    for (const auto &k : cases) {
        // A cache written at 12:00:00.
        std::remove((c.root + "/TEMP/tarven.db").c_str());
        // Each case starts from a new noon cache, because a run that reloads may leave one stamped
        // with its own clock.
        ASSERT_EQ(c.tarven({"search"}, {{"TALMORA_CLOCK", "2027-01-01 12:00:00"}}).out, loading + foo_listing);
        run_result r = c.tarven({"search"}, {{"TALMORA_CLOCK", k.clock}});
        EXPECT_EQ(r.out, (k.uses_cache ? cached : loading) + foo_listing) << k.clock << r.err;
    }
}

TEST(tarven_db, maxcachetime_zero_writes_no_cache)
{
    db_drive c("REPO C:\\PKGS\nMAXCACHETIME 0\n");
    c.gzip_index("PKGS", foo_index);
    EXPECT_EQ(c.tarven({"search"}).out, std::string("Loading C:\\PKGS\\...\n") + foo_listing);
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));
}

TEST(tarven_db, damaged_cache_is_rebuilt_silently)
{
    db_drive c("REPO C:\\PKGS\n");
    c.gzip_index("PKGS", foo_index);
    ASSERT_EQ(c.tarven({"search"}).code, 0);
    std::string cache = c.read("TEMP/tarven.db");
    // A version naming a repository the configuration does not have.
    size_t tab = cache.find('\t', cache.find("foo\t") + 4);
    ASSERT_NE(tab, std::string::npos);
    // The search skips the four bytes of "foo\t" and finds the tab that ends the next field; the
    // byte after it is overwritten. The configuration has a single repository, so 5 matches none.
    cache[tab + 1] = 5;
    c.write("TEMP/tarven.db", cache);
    run_result r = c.tarven({"vsearch", "foo"});
    // The output equals that of a first load, with no message about the rejected cache.
    EXPECT_EQ(r.out, "Loading C:\\PKGS\\...\n\nfoo - Foo tool\n -> ver 1.0 at C:\\PKGS\\ [89ABCDEF]\n\n");
}

// python3's http.server on a free port of 127.0.0.1, serving dir.
struct http_server {
    // Stays -1 when no child was started, and the destructor then has nothing to stop. Likewise
    // port stays 0 when the server did not announce one.
    pid_t pid = -1;
    int port = 0;

    explicit http_server(const std::string &dir)
    {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            // The child's standard output goes to the pipe for the parent to read, and its request
            // log on standard error is discarded.
            dup2(out[1], 1);
            dup2(null, 2);
            close(out[0]);
            // Port 0 lets the system pick a free port. -u turns off buffering, so the line naming
            // that port reaches the pipe at once.
            execlp("python3", "python3", "-u", "-m", "http.server", "-b", "127.0.0.1", "-d", dir.c_str(), "0",
                   (char *)nullptr);
            // Reached only when python3 cannot be started. The child must end here or it would
            // carry on as a second copy of the test program.
            _exit(127);
        }
        // With the parent's write end closed, the read below sees end of file if the child dies,
        // where it would otherwise block.
        close(out[1]);
        // Its first line: "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
        std::string line;
        char ch;
        while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        close(out[0]);
        size_t at = line.find(" port ");
        // " port " is six characters long, so the number starts at at + 6, and atoi stops at the
        // blank after it: " port 8123 (" gives 8123.
        if (at != std::string::npos) port = std::atoi(line.c_str() + at + 6);
    }
    ~http_server()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Collects the ended child so that no zombie remains, and returns only once the server
            // is gone.
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(tarven_db, index_downloaded_from_an_http_repository)
{
    // The configuration starts empty because the repository address contains a port known only
    // after the server is up.
    db_drive c("");
    c.gzip_index("WWW/repo", foo_index);
    // Declared after the drive and so destroyed before it: the server stops before the directory
    // it serves is deleted.
    http_server server(c.root + "/WWW");
    ASSERT_GT(server.port, 0);
    std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/repo/";
    // The second address has no directory behind it, so its download fails while foo is still
    // found through the first.
    c.set_config("REPO " + url + "\nREPO " + url + "missing/\n");
    run_result r = c.tarven({"vsearch", "foo"});
    EXPECT_EQ(r.out,
              "Loading " + url
                  + "...\n"
                    "Loading "
                  + url
                  + "missing/...\n"
                    "Repository download failed!\n"
                    "\nfoo - Foo tool\n -> ver 1.0 at "
                  + url + " [89ABCDEF]\n\n")
        << r.err;
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));
}

} // namespace
