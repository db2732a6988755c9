// Splitting download URLs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "download.h"

TEST(parse_url, protocols_hosts_ports_and_paths)
{
    // The rows fix the defaults: port 70 for gopher and 80 for the others, even for url_other.
    // HTTP paths lose their leading slash, while gopher paths lose the item type, so
    // "/1/pub/index.gz" gives "/pub/index.gz".
    static const struct {
        const char *url;
        int protocol;
        const char *host;
        int32_t port;
        const char *path;
    } cases[] = {
        {"http://h:8000/a/b.zip", url_http, "h", 8000, "a/b.zip"},
        {"http://127.0.0.1/repo/index.gz", url_http, "127.0.0.1", 80, "repo/index.gz"},
        {"HTTP://Host.Example/x", url_http, "Host.Example", 80, "x"},
        {"gopher://g.test/1/pub/index.gz", url_gopher, "g.test", 70, "/pub/index.gz"},
        {"Gopher://g.test:7070/9/repo/index.gz", url_gopher, "g.test", 7070, "/repo/index.gz"},
        {"gopher://g.test/", url_gopher, "g.test", 70, ""},
        {"gopher://g.test", url_gopher, "g.test", 70, ""},
        {"ftp://f.test/x/index.gz", url_other, "f.test", 80, "x/index.gz"},
        {"repo.test/pkgs/index.gz", url_http, "repo.test", 80, "pkgs/index.gz"},
        {"repo.test:8080/pkgs/", url_http, "repo.test", 8080, "pkgs/"},
        {"http://h:65535/", url_http, "h", 65535, ""},
        {"http://h", url_http, "h", 80, ""},
        {"a/b:c//d", url_http, "a", 80, "b:c//d"}, // the ':' after a '/' is no scheme
    };
    for (const auto &c : cases) {
        std::string url = c.url;
        std::string host = "stale", path = "stale";
        int32_t port = -5;
        EXPECT_EQ(parse_url(url.data(), host, port, path), c.protocol) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST(parse_url, the_colon_after_the_scheme_becomes_a_nul)
{
    // This is an array and not a pointer to a literal, because parse_url writes into the text.
    char url[] = "http://h/x";
    std::string host, path;
    int32_t port;
    parse_url(url, host, port, path);
    // The NUL lands at index 4, so the buffer now reads as the scheme alone, and the rest is
    // intact from index 5.
    EXPECT_STREQ(url, "http");
    EXPECT_STREQ(url + 5, "//h/x");
}

TEST(parse_url, ports_outside_1_to_65535_are_refused)
{
    // The rows sit on both sides of the range and add an empty port, a sign, trailing letters and
    // a 20-digit number that does not fit in 64 bits.
    static const char *const urls[] = {
        "http://h:0/x",  "http://h:65536/x", "http://h:70000/",       "http://h:/x",
        "http://h:-1/x", "http://h:80x/",    "gopher://h:123456/1/x", "h:99999999999999999999/x",
    };
    for (const char *u : urls) {
        std::string url = u, host, path;
        int32_t port;
        EXPECT_EQ(parse_url(url.data(), host, port, path), -1) << u;
    }
}
