// http_get on any reply (status line, headers, body, early close). The
// connection is a stand-in that hands out the input in chunks: the first
// byte chooses the road (direct, through a proxy, gopher) and the chunk size.
// A result >= 0 must leave exactly the body in the file, -1 no file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "download.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "net.h"

namespace {

const uint8_t *reply;
size_t reply_size, reply_pos, chunk;
net_conn the_conn;
bool connected;

} // namespace

// The download client's connections, over the input instead of TCP.
int net_init() { return 0; }

net_conn *net_connect(uint32_t, uint16_t)
{
    FUZZ_CHECK(!connected);
    connected = true;
    return &the_conn;
}

int net_send(net_conn *, const void *, size_t count) { return int(count); }

int net_recv(net_conn *c, void *buf, size_t capacity)
{
    FUZZ_CHECK(c == &the_conn && connected);
    if (reply_pos == reply_size) return -1;
    size_t n = std::min({capacity, chunk, reply_size - reply_pos});
    std::memcpy(buf, reply + reply_pos, n);
    reply_pos += n;
    return int(n);
}

void net_close(net_conn *c)
{
    FUZZ_CHECK(c == &the_conn && connected);
    connected = false;
}

void net_abort(net_conn *c) { net_close(c); }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    int road = data[0] & 3;
    chunk = size_t(data[0] >> 2) * 37 + 1;
    reply = data + 1;
    reply_size = size - 1;
    reply_pos = 0;
    fuzz::host_remove("index.gz");
    const char *url = road == 2 ? "gopher://127.0.0.1/9/index.gz" : "http://127.0.0.1:8000/repo/index.gz";
    const char *proxy = road == 1 ? "127.0.0.1" : "";
    long got = http_get(url, "C:\\index.gz", proxy, 3128, road == 3 ? "%s %ld" : nullptr);
    FUZZ_CHECK(!connected);
    if (got >= 0) {
        std::ifstream f(fuzz::drive_root() + "/index.gz", std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(f)), {});
        FUZZ_CHECK(body.size() == size_t(got));
        std::string all(reinterpret_cast<const char *>(reply), reply_size);
        FUZZ_CHECK(all.size() >= body.size() && all.compare(all.size() - body.size(), body.size(), body) == 0);
    } else {
        FUZZ_CHECK(!fuzz::host_exists("index.gz"));
    }
    return 0;
}
