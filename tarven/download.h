// The download client: one URL (HTTP, directly or through an HTTP proxy,
// or gopher) into one local file.
#pragma once
#include <cstdint>
#include <string>

enum : int {
    url_gopher = 1,
    url_http = 2,
    url_other = 255, // a scheme this client does not speak
};

// Splits url into host, port and path (without its leading '/'; for gopher
// also without the item type). The ':' after a scheme is overwritten with a
// NUL. Returns url_gopher, url_http (also for a URL without a scheme),
// url_other, or -1 when the port is not a number from 1 to 65535.
int parse_url(char *url, std::string &host, int32_t &port, std::string &path);

// Downloads url into the file out_path (created or truncated), through the
// HTTP proxy proxy_host:proxy_port when proxy_host is non-empty (never for
// gopher). With a progress format ("%s" the file label, "%ld" the bytes) a
// progress line is shown. Returns the number of body bytes (0 when the
// connection closed before any), -1 on any failure (nothing is left in
// out_path then, except after a status other than 200, where no file was
// made), -2 when memory is short at the start.
long http_get(const char *url, const char *out_path, const char *proxy_host, int32_t proxy_port, const char *progress);
