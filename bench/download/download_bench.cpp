// A 100 MiB download from the local Python HTTP server, by http_get and by
// `curl -o` of the same URL, side by side against one server.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "download.h"
#include "net.h"
#include "real_peers.h"
#include "scratch_dir.h"

extern char **environ;

namespace fsys = std::filesystem;

namespace {

// 104,857,600 bytes, or 100 of the 1 MiB blocks written below. It is a long so that it compares
// directly with http_get's result.
constexpr long file_size = 100L * 1024 * 1024;

// What both benchmarks share: www holds the served file, and c is drive C:, where both downloads
// land.
struct bench_site {
    fsys::path dir;
    real_peers::peer server;
    std::string url;
    bool ready = false;

    bench_site()
    {
        dir = make_scratch_dir("tvbench");
        fsys::create_directories(dir / "www");
        fsys::create_directories(dir / "c");
        std::vector<char> block(1 << 20);
        // The product is taken first, then shifted, and the low byte kept: i = 1 gives 0xBB.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 13);
        std::ofstream out(dir / "www" / "big.bin", std::ios::binary);
        for (long done = 0; done < file_size; done += static_cast<long>(block.size()))
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        // Closed explicitly so that the last buffered bytes are on disk before the server starts;
        // the destructor would run only after that.
        out.close();
        setenv("TALMORA_DRIVES", ("C=" + (dir / "c").string()).c_str(), 1);
        // The server is not started if net_init fails. Either failure leaves ready false, and both
        // benchmarks then skip themselves.
        ready = net_init() == 0
            && real_peers::start_http_server(server, (dir / "www").string(), "HTTP/1.0", (dir / "http.out").string());
        // The port is read after the start call, which is handed the server object to fill in.
        url = "http://127.0.0.1:" + std::to_string(server.port) + "/big.bin";
    }
    ~bench_site()
    {
        // The server goes first, since it serves from the directory removed next.
        server.stop();
        fsys::remove_all(dir);
    }
};

bench_site &site()
{
    // Built by whichever benchmark runs first, before its timed loop, and torn down at program
    // exit.
    static bench_site s;
    return s;
}

void BM_http_get(benchmark::State &state)
{
    bench_site &s = site();
    if (!s.ready) {
        state.SkipWithError("no local HTTP server");
        return;
    }
    for (auto _ : state) {
        long got = http_get(s.url.c_str(), "C:\\big.bin", nullptr, 0, nullptr);
        // A short download counts as a failure, so a truncated transfer cannot pass as a fast one.
        if (got != file_size) {
            state.SkipWithError("download failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * file_size);
}

void BM_curl(benchmark::State &state)
{
    bench_site &s = site();
    if (!s.ready) {
        state.SkipWithError("no local HTTP server");
        return;
    }
    std::string out = (s.dir / "c" / "curl.bin").string();
    for (auto _ : state) {
        const char *argv[] = {"curl", "-s", "-o", out.c_str(), s.url.c_str(), nullptr};
        pid_t pid;
        int status = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char **>(argv), environ) != 0
            || waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * file_size);
}

} // namespace

// Five passes move 500 MiB per client. Real time is used since curl works in a separate process.
BENCHMARK(BM_http_get)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
