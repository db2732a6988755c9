// Configuration grammar, directives and the checks after the file.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "config.h"
#include "talmora/crt.h"

namespace {

// Feeds configuration texts to load_config_text and compares the result, the settings and the
// exact messages. The tests go through load, which starts from fresh settings, captures standard
// output and hands all three back in this struct. The result is the number of repositories kept,
// or -1 after a fatal error; a mere warning lets loading go on.
struct loaded {
    int result;
    std::string output;
    config_settings cfg;
};

loaded load(const std::string &text)
{
    loaded l;
    testing::internal::CaptureStdout();
    l.result = load_config_text(text, l.cfg);
    // The runtime's stream must be flushed before the capture is read, or text still in its buffer
    // would be lacking from the output.
    crt::fflush(crt::c_stdout);
    // Standard output is a DOS text stream: CR LF line ends.
    for (char c : testing::internal::GetCapturedStdout())
        if (c != '\r') l.output += c;
    return l;
}

TEST(config, empty_and_comments_only)
{
    // The commented-out REPO must not count, so all three texts leave the defaults of 7200 and
    // 8080 that later tests rely on.
    for (const char *text : {"", "# nothing\n", "\n\n  \t\n#REPO C:\\X\n"}) {
        loaded l = load(text);
        EXPECT_EQ(l.result, 0) << text;
        EXPECT_EQ(l.output, "") << text;
        EXPECT_EQ(l.cfg.maxcachetime, 7200);
        EXPECT_EQ(l.cfg.proxy_port, 8080);
    }
}

TEST(config, grammar_warnings)
{
    // These sit on both sides of the limits: a token may have 15 characters and a value 1022. One
    // more gives an overflow warning and loses that line only, as the REPO on the next line still
    // counts.
    const std::string t15 = "ABCDEFGHIJKLMNO", t16 = t15 + "P";
    const std::string v1022(1022, 'v'), v1023(1023, 'v');
    static const struct {
        std::string text;
        std::string output;
        int repos;
    } cases[] = {
        {"REPO\n", "Warning: token without value on line #1\n", 0},
        {"\nREPO", "Warning: token without value on line #2\n", 0},
        {"REPO   \t\n", "Warning: token with empty value on line #1\n", 0},
        {"REPO C:\\X  \n", "Warning: trailing white-space(s) after value on line #1\n", 1},
        {t15 + " 1\n", "Warning: Unknown token '" + t15 + "' at line #1\n", 0},
        {t16 + " 1\nREPO C:\\X\n", "Warning: Config file token overflow on line #1\n", 1},
        {"REPO C:\\" + v1022.substr(3) + "\n", "", 1},
        {"REPO " + v1023 + "\nREPO C:\\X\n", "Warning: Config file value overflow on line #1\n", 1},
        {"repo c:\\x\r\nRePo D:\\Y\r\n", "", 2},
        {"  # comment\nREPO C:\\#X # not a comment\n", "", 1},
        {"#\n#\nfoo bar\n", "Warning: Unknown token 'foo' at line #3\n", 0},
    };
    for (const auto &c : cases) {
        loaded l = load(c.text);
        EXPECT_EQ(l.result, c.repos) << c.text;
        EXPECT_EQ(l.output, c.output) << c.text;
    }
}

TEST(config, repositories_get_their_separator)
{
    loaded l = load("REPO C:\\PKGS\nREPO http://x/repo\nREPO c:/pkgs2/\nREPO http://y/\n");
    ASSERT_EQ(l.result, 4);
    // A drive path gets a backslash and a URL a slash. An entry that already ends in either is
    // left alone, so c:/pkgs2/ keeps its forward slashes.
    EXPECT_EQ(l.cfg.repositories, (std::vector<std::string>{"C:\\PKGS\\", "http://x/repo/", "c:/pkgs2/", "http://y/"}));
    EXPECT_EQ(l.cfg.repository_count, 4);
}

TEST(config, repository_limit)
{
    std::string text;
    // Entries 0 to 64 make 65, one over the limit. The surplus one is dropped with a message, and
    // the load still succeeds with 64.
    for (int i = 0; i < 65; i++) text += "REPO C:\\R" + std::to_string(i) + "\n";
    loaded l = load(text);
    EXPECT_EQ(l.result, 64);
    EXPECT_EQ(l.output, "Dropped a repository: too many configured (max=64)\n");
}

TEST(config, numbers)
{
    // The huge values catch a parser that wraps: 18446744073709551916 is 2^64 + 300, 4294967296 is
    // 2^32, and 4294975376 is 2^32 + 8080. Text without digits reads as 0 and 60s as 60.
    // INSTALLSOURCES sets flag 1 and SKIPLINKS flag 2; a later SKIPLINKS 0 does not clear its
    // flag.
    static const struct {
        const char *text;
        int32_t cache;
        uint32_t flags;
        int32_t port;
        const char *output;
    } cases[] = {
        {"MAXCACHETIME 0\n", 0, 0, 8080, ""},
        {"MAXCACHETIME 1209599\n", 1209599, 0, 8080, ""},
        {"MAXCACHETIME 1209600\n", 7200, 0, 8080, "Warning: Ignored an illegal 'maxcachetime' value at line #1\n"},
        {"MAXCACHETIME -1\n", 7200, 0, 8080, "Warning: Ignored an illegal 'maxcachetime' value at line #1\n"},
        {"MAXCACHETIME 18446744073709551916\n", 7200, 0, 8080,
         "Warning: Ignored an illegal 'maxcachetime' value at line #1\n"},
        {"MAXCACHETIME none\n", 0, 0, 8080, ""},
        {"MAXCACHETIME 60s\n", 60, 0, 8080, ""},
        {"INSTALLSOURCES 0\nINSTALLSOURCES 1\n", 7200, 1, 8080, ""},
        {"INSTALLSOURCES 2\n", 7200, 0, 8080, "Warning: Ignored an illegal 'installsources' value at line #1\n"},
        {"INSTALLSOURCES 4294967296\n", 7200, 0, 8080,
         "Warning: Ignored an illegal 'installsources' value at line #1\n"},
        {"SKIPLINKS 1\nSKIPLINKS 0\n", 7200, 2, 8080, ""},
        {"SKIPLINKS yes\n", 7200, 0, 8080, ""},
        {"SKIPLINKS 3\n", 7200, 0, 8080, "Warning: Ignored an illegal 'skiplinks' value at line #1\n"},
        {"HTTP_PROXYPORT 3128\n", 7200, 0, 3128, ""},
        {"HTTP_PROXYPORT 0\n", 7200, 0, 8080, "Warning: Ignored an illegal 'http_proxyport' value at line #1\n"},
        {"HTTP_PROXYPORT 70000\n", 7200, 0, 8080, "Warning: Ignored an illegal 'http_proxyport' value at line #1\n"},
        {"HTTP_PROXYPORT 4294975376\n", 7200, 0, 8080,
         "Warning: Ignored an illegal 'http_proxyport' value at line #1\n"},
    };
    for (const auto &c : cases) {
        loaded l = load(c.text);
        EXPECT_EQ(l.result, 0) << c.text;
        EXPECT_EQ(l.cfg.maxcachetime, c.cache) << c.text;
        EXPECT_EQ(l.cfg.install_flags, c.flags) << c.text;
        EXPECT_EQ(l.cfg.proxy_port, c.port) << c.text;
        // The warning has to be compared too: a wrapped 4294975376 would give 8080, the same port
        // as the default, and the settings alone would not show it.
        EXPECT_EQ(l.output, c.output) << c.text;
    }
}

TEST(config, proxy_host_last_wins)
{
    loaded l = load("HTTP_PROXY proxy.one\nHTTP_PROXY 127.0.0.1\n");
    EXPECT_EQ(l.cfg.proxy_host, "127.0.0.1");
}

TEST(config, crc_changes_with_any_byte)
{
    // The second text adds only an empty comment, which changes no setting, so the CRC must depend
    // on the text itself and not on the parsed result.
    loaded a = load("REPO C:\\X\n"), b = load("REPO C:\\X\n#\n");
    EXPECT_NE(a.cfg.crc32, b.cfg.crc32);
    EXPECT_EQ(a.cfg.crc32, load("REPO C:\\X\n").cfg.crc32);
}

TEST(config, fatal_errors)
{
    static const struct {
        const char *text;
        const char *output;
    } cases[] = {
        {"REPO C:\\PKGS\nREPO C:\\PKGS\\\n", "Error: repository 'C:\\PKGS\\' is listed twice!\n"},
        {"REPO http://x/\nREPO HTTP://x/\n", ""}, // compared with case
        {"DIR games C:\\G\nDIR GAMES D:\\G\n", "Error: custom dir 'games' is listed twice!\n"},
        {"DIR BIN C:\\B\n", "Error: custom dir 'BIN' is a reserved name!\n"},
        {"DIR Packages C:\\B\n", "Error: custom dir 'Packages' is a reserved name!\n"},
        {"DIR games games\\x\n", "Error: custom dir 'games' is not a valid absolute path!\n"},
        {"DIR games 1:\\x\n", "Error: custom dir 'games' is not a valid absolute path!\n"},
        {"DIR games %TARVEN_TEST_UNSET%\\x\n",
         "Error: Found inexisting environnement variable 'TARVEN_TEST_UNSET' at line #1\n"},
    };
    for (const auto &c : cases) {
        loaded l = load(c.text);
        // An empty expected output marks the one row that loads, with its two repositories; the
        // other rows must fail with -1.
        EXPECT_EQ(l.result, *c.output ? -1 : 2) << c.text;
        EXPECT_EQ(l.output, c.output) << c.text;
    }
}

TEST(config, dir_mappings)
{
    loaded l = load("DIR games C:/Games//bin\nDIR one\nDIR a b c\nDIR tools D:\\T\\\\\nDIR x C:\\%unclosed\n");
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(l.output,
              "Warning: Invalid 'DIR' directive found at line #2\n"
              "Warning: Invalid 'DIR' directive found at line #3\n");
    ASSERT_EQ(l.cfg.dirs.size(), 3u);
    // The list runs in the reverse order of the file.
    EXPECT_EQ(l.cfg.dirs[0].name, "x");
    // The unclosed percent sign and what follows it are dropped, leaving only the root of the
    // drive.
    EXPECT_EQ(l.cfg.dirs[0].path, "C:\\");
    EXPECT_EQ(l.cfg.dirs[1].name, "tools");
    EXPECT_EQ(l.cfg.dirs[1].path, "D:\\T\\");
    EXPECT_EQ(l.cfg.dirs[2].name, "games");
    EXPECT_EQ(l.cfg.dirs[2].path, "C:\\Games\\bin\\");
}

TEST(config, dir_expands_variables)
{
    // Without a machine the C runtime reads the host environment.
    setenv("TARVEN_TEST_GAMESDIR", "D:\\games", 1);
    // Separators are tidied in the whole path, with the variable's value in it: D:\games/bin//x
    // ends as D:\games\bin\x\.
    loaded l = load("dir games %TARVEN_TEST_GAMESDIR%/bin//x\n");
    ASSERT_EQ(l.result, 0) << l.output;
    ASSERT_EQ(l.cfg.dirs.size(), 1u);
    EXPECT_EQ(l.cfg.dirs[0].path, "D:\\games\\bin\\x\\");
}

TEST(config, dir_path_too_long)
{
    std::string ok = "DIR a C:\\" + std::string(507, 'p') + "\n"; // 510 characters
    // One character more, 511, must be a fatal error and not a shortened path.
    std::string too_long = "DIR a C:\\" + std::string(508, 'p') + "\n";
    EXPECT_EQ(load(ok).result, 0);
    loaded l = load(too_long);
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.output, "Error: DIR path too long at line #1\n");
}

} // namespace
