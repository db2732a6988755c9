// zip_read_directory over an archive of 10,000 members in ten directories
// of 1,000: the root and each directory are read as a panel reads them, so
// the whole central directory is read eleven times a round. Beside it,
// `unzip -l` of the same archive. The ratio of the times is what to watch.
#include <benchmark/benchmark.h>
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
#include "setup_block.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"
#include "zip.h"
#include "program_run.h"

namespace {

constexpr int directories = 10, per_directory = 1000;

std::string root;

void make_archive()
{
    const std::string command = "cd '" + root
        + "' && python3 -c \"\nimport zipfile\n"
          "with zipfile.ZipFile('BIG.ZIP', 'w') as z:\n"
          "    for d in range("
        + std::to_string(directories)
        + "):\n"
          "        for f in range("
        + std::to_string(per_directory)
        + "):\n"
          "            z.writestr('dir%02d/file%04d.txt' % (d, f), 'x' * (f % 50))\n\"";
    if (std::system(command.c_str()) != 0) std::abort();
}

void start_program()
{
    if (!start_kr_block()) std::abort();
    setenv("TALMORA_DRIVES", ("C=" + root).c_str(), 1);
    if (fs::init_fresh_machine("/nonexistent/bench") != 0) std::abort();
    long_names_active = 0x71;
}

void BM_zip_read_directory_levels(benchmark::State &state)
{
    start_program();
    path_record record{};
    record.flags = path_in_zip | path_long_names;
    std::strcpy(record.mask, "*.*");
    std::strcpy(record.path, "C:\\");
    std::strcpy(record.archive, "BIG.ZIP");
    file_list list{};
    list.capacity = 5000;
    list_attach(list, record);
    if (!list_alloc(list)) std::abort();
    int entries = 0;
    for (auto _ : state) {
        entries = 0;
        record.archive_dir[0] = 0;
        entries += zip_read_directory(list);
        for (int d = 0; d < directories; d++) {
            std::snprintf(record.archive_dir, sizeof record.archive_dir, "dir%02d", d);
            entries += zip_read_directory(list);
        }
    }
    // The root holds ".." and ten directories, each level ".." and 1,000 files.
    if (entries != 1 + directories + directories * (1 + per_directory)) state.SkipWithError("wrong listing");
    list_free(list);
    state.SetLabel("10,000 members, 11 levels");
}
BENCHMARK(BM_zip_read_directory_levels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_unzip_l(benchmark::State &state)
{
    const std::string command = "unzip -l '" + root + "/BIG.ZIP' > /dev/null";
    for (auto _ : state) {
        if (!sh_succeeds(command)) std::abort();
    }
    state.SetLabel("10,000 members, once");
}
BENCHMARK(BM_unzip_l)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = make_scratch_dir("zip-list-bench");
    make_archive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string cleanup = "rm -rf '" + root + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return 0;
}
