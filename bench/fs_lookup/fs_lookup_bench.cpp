// Open and close of each of 10,000 files created in mixed case in one
// directory: through dos::open with the exact spelling, through dos::open
// in upper case (the case-insensitive road), and through a plain host open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "fs.h"
#include "fs_names.h"
#include "talmora/dos.h"
#include "scratch_dir.h"

namespace {

constexpr int file_count = 10000;

// The three lists run in parallel: entry i of each names the same file, as a bare host name, as a
// DOS path in the created case and as that path in upper case. For i = 1 they hold Data00001.Txt,
// C:\DIR\Data00001.Txt and C:\DIR\DATA00001.TXT.
struct fixture {
    std::string root;
    std::vector<std::string> host_names, exact, upper;

    fixture()
    {
        root = make_scratch_dir("talmora-bench");
        for (int i = 0; i < file_count; ++i) {
            char name[32];
            // Mixed case, some 8.3 and some long.
            std::snprintf(name, sizeof name, i % 2 ? "Data%05d.Txt" : "Long File %05d.Dat", i);
            host_names.push_back(name);
            exact.push_back(std::string("C:\\DIR\\") + name);
            std::string up = name;
            // The cast to uint8_t keeps a char above 0x7F from being passed on as a negative
            // number.
            for (auto &c : up) c = char(fs::cp_upper(uint8_t(c)));
            upper.push_back("C:\\DIR\\" + up);
        }
        std::string dir = root + "/DIR";
        ::mkdir(dir.c_str(), 0755);
        for (auto &n : host_names) {
            int fd = ::open((dir + "/" + n).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
        }
        setenv("TALMORA_DRIVES", ("C=" + root).c_str(), 1);
        fs::init_fresh_machine("/nonexistent/bench");
    }
    ~fixture()
    {
        // Runs when the static in data() is destroyed at normal exit. The empty if only consumes
        // the result: a failed rm leaves the directory behind and changes nothing else.
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) {}
    }
};

// Built on the first call and then shared, so the files are created once however often the library
// calls a benchmark. Callers fetch it before their timed loop, which keeps the set-up out of the
// figures.
fixture &data()
{
    static fixture f;
    return f;
}

void open_all(benchmark::State &state, const std::vector<std::string> &paths)
{
    for (auto _ : state) {
        for (auto &p : paths) {
            uint16_t h;
            if (dos::open(p.c_str(), 0, h) != 0) {
                state.SkipWithError(("cannot open " + p).c_str());
                return;
            }
            dos::close(h);
        }
    }
    // One iteration is a pass over the whole list: the reported time covers 10,000 open and close
    // pairs, while the item rate counts single pairs.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}

void BM_dos_open_exact(benchmark::State &state) { open_all(state, data().exact); }
void BM_dos_open_other_case(benchmark::State &state) { open_all(state, data().upper); }

void BM_host_open(benchmark::State &state)
{
    // The paths are joined before the loop so that building strings is not timed.
    std::vector<std::string> paths;
    for (auto &n : data().host_names) paths.push_back(data().root + "/DIR/" + n);
    for (auto _ : state) {
        for (auto &p : paths) {
            int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("host open failed");
                return;
            }
            ::close(fd);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}

} // namespace

BENCHMARK(BM_host_open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dos_open_exact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dos_open_other_case)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
