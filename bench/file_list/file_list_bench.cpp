// list_read_directory, then list_sort by name or by size, on a directory of
// 100,000 files, long names on and off, beside `ls -f | sort` of the same
// directory. The list holds at most 5,000 entries, so the mask matches
// 5,000 names spread over the directory (every 20th): every entry still
// passes through the search. The ratios of the times are what to watch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "kr_program.h"
#include "file_list.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "scratch_dir.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"
#include "program_run.h"

namespace {

constexpr int file_count = 100000, capacity = 5000;

std::string root;

void make_directory()
{
    const std::string dir = root + "/BIG";
    if (::mkdir(dir.c_str(), 0755) != 0) std::abort();
    char name[32];
    for (int i = 0; i < file_count; ++i) {
        // Every 20th name matches the mask; sizes vary so the size key has work.
        std::snprintf(name, sizeof name, i % 20 ? "file%06d.txt" : "data%06d.dat", i);
        const int fd = ::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) std::abort();
        if (::ftruncate(fd, (i * 7919) % 4096) != 0) std::abort();
        ::close(fd);
    }
}

// A program on the machine with its block shrunk, so the far heap can grow.
void start_program(bool lfn)
{
    if (!start_kr_block()) std::abort();
    dos::set_dta(mem::make_far(psp_segment, 0x80));
    setenv("TALMORA_DRIVES", ("C=" + root + (lfn ? "" : ",nolfn")).c_str(), 1);
    if (fs::init_fresh_machine("/nonexistent/bench") != 0) std::abort();
    long_names_active = lfn ? 0x71 : 0;
}

void read_and_sort(benchmark::State &state, uint16_t key, bool sort_only = false)
{
    const bool lfn = state.range(0);
    start_program(lfn);
    path_record record{};
    record.flags = uint16_t((lfn ? path_long_names : 0) | key);
    std::strcpy(record.mask, "*.dat");
    std::strcpy(record.path, "C:\\BIG");
    file_list list{};
    list.capacity = capacity;
    list_attach(list, record);
    if (!list_alloc(list)) std::abort();
    // The machine learns a directory's names (and their 8.3 aliases) on its
    // first search; the rounds measure the reading that follows.
    list_read_directory(list);
    for (auto _ : state) {
        if (sort_only) state.PauseTiming();
        list_read_directory(list);
        if (sort_only) state.ResumeTiming();
        list_sort(list);
    }
    if (list.count != capacity) state.SkipWithError("the list did not fill");
    list_free(list);
    state.SetLabel(lfn ? "long names" : "short names");
}

void BM_read_sort_by_name(benchmark::State &state) { read_and_sort(state, path_sort_name); }
void BM_read_sort_by_size(benchmark::State &state) { read_and_sort(state, path_sort_size); }
BENCHMARK(BM_read_sort_by_name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_read_sort_by_size)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sort alone, of the 5,000 entries as the directory gives them: the
// list's own share of the work above.
void BM_sort_only_by_name(benchmark::State &state) { read_and_sort(state, path_sort_name, true); }
void BM_sort_only_by_size(benchmark::State &state) { read_and_sort(state, path_sort_size, true); }
BENCHMARK(BM_sort_only_by_name)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_sort_only_by_size)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ls_f_sort(benchmark::State &state)
{
    const std::string command = "ls -f '" + root + "/BIG' | sort > /dev/null";
    for (auto _ : state) {
        if (!sh_succeeds(command)) std::abort();
    }
    state.SetLabel("100,000 names");
}
BENCHMARK(BM_ls_f_sort)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = make_scratch_dir("file-list-bench");
    make_directory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cleanup = "rm -rf '" + root + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return 0;
}
