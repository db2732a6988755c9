// Installing a package of 2,000 members (made by zip, deflate) with
// `tarven install C:\PKGS\BIG.ZIP`, against `unzip -o -q` of the same zip
// into an empty folder, side by side: 50 MiB (argument 0), where the
// unpacking counts, and 2 MiB of small files (argument 1), where the cost
// per member does. Both run as processes; each iteration starts on an empty
// target.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "scratch_dir.h"

namespace fsys = std::filesystem;

namespace {

constexpr int members = 2000;
constexpr size_t sizes[] = {50u << 20, 2u << 20}; // total bytes by argument

struct bench_package {
    fsys::path dir;
    bool ready = false;

    size_t total_bytes;

    explicit bench_package(size_t total) : total_bytes(total)
    {
        dir = make_scratch_dir("tzbench");
        fsys::path src = dir / "src";
        fsys::create_directories(src / "appinfo");
        std::ofstream(src / "appinfo" / "big.lsm", std::ios::binary) << "Begin3\r\nVersion: 1.0\r\nEnd\r\n";
        // Half text-like, half noise: compresses about as programs and data do.
        uint32_t x = 12345;
        size_t each = total_bytes / members;
        std::vector<char> data(each);
        for (int i = 0; i < members; i++) {
            for (size_t k = 0; k < each; k++) {
                x = x * 1103515245u + 12345u;
                data[k] = (k / 256) % 2 ? char('a' + (x >> 16) % 8) : char(x >> 24);
            }
            fsys::path d = src / ("d" + std::to_string(i / 100));
            fsys::create_directories(d);
            std::ofstream(d / ("f" + std::to_string(i) + ".dat"), std::ios::binary).write(data.data(), data.size());
        }
        fsys::create_directories(dir / "c" / "pkgs");
        fsys::create_directories(dir / "c" / "temp");
        std::string cmd =
            "cd '" + src.string() + "' && zip -q -r '" + (dir / "c" / "pkgs" / "big.zip").string() + "' .";
        ready = std::system(cmd.c_str()) == 0;
    }
    ~bench_package() { fsys::remove_all(dir); }
};

bench_package &package(int64_t kind)
{
    static bench_package large(sizes[0]), small(sizes[1]);
    return kind == 0 ? large : small;
}

void BM_tarven_install(benchmark::State &state)
{
    bench_package &p = package(state.range(0));
    if (!p.ready) {
        state.SkipWithError("could not build the package");
        return;
    }
    fsys::path talm = p.dir / "c" / "TALM";
    std::string cmd = "env -i TALMORA_DRIVES='C=" + (p.dir / "c").string()
        + "' DOSDIR='C:\\TALM' TEMP='C:\\TEMP' "
          "'TARVEN.CFG=C:\\TARVEN.CFG' " TARVEN_BIN " install 'C:\\PKGS\\BIG.ZIP' >/dev/null";
    std::ofstream(p.dir / "c" / "tarven.cfg") << "REPO C:\\PKGS\\\n";
    for (auto _ : state) {
        state.PauseTiming();
        fsys::remove_all(talm);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0 || !fsys::exists(talm / "packages" / "big.lst")) {
            state.SkipWithError("tarven install failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.total_bytes));
}

void BM_unzip(benchmark::State &state)
{
    bench_package &p = package(state.range(0));
    if (!p.ready) {
        state.SkipWithError("could not build the package");
        return;
    }
    fsys::path out = p.dir / "unzipped";
    std::string cmd = "unzip -o -q '" + (p.dir / "c" / "pkgs" / "big.zip").string() + "' -d '" + out.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        fsys::remove_all(out);
        fsys::create_directories(out);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.total_bytes));
}

BENCHMARK(BM_tarven_install)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_unzip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
