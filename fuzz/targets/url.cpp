// parse_url on any text.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "download.h"
#include "fuzz_check.h"

// Copies the input into a terminated string, parses it once, and checks the protocol code, then
// the port range and host characters when that code is positive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<char> url(data, data + size);
    // Fuzzer data has no terminator; adding one also gives empty input a valid one-byte buffer.
    url.push_back('\0');
    std::string host, path;
    int32_t port = 0;
    int protocol = parse_url(url.data(), host, port, path);
    FUZZ_CHECK(protocol == -1 || protocol == url_gopher || protocol == url_http || protocol == url_other);
    if (protocol > 0) {
        FUZZ_CHECK(port >= 1 && port <= 65535);
        // A ':' or '/' left here would mean the host was not fully split from the port or path.
        FUZZ_CHECK(host.find_first_of(":/") == std::string::npos);
    }
    return 0;
}
