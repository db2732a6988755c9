// Loading the package database: 3 repositories of 5,000 packages and one of
// 20,000 (gunzip, parse, merge), the cache file, and whole `tarven search`
// runs (cold and from the cache) against `gzip -dc` of the same index.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gunzip.h"
#include "pkgdb.h"

namespace fsys = std::filesystem;

namespace {

// Set at the start of main, before write_index or a benchmark uses it; the paths built here all
// hang from it.
fsys::path root; // drive C:

// Writes C:\PKGS<tag>\index.gz: count packages starting at number first.
void write_index(const std::string &tag, int first, int count, bool shuffled)
{
    std::vector<std::string> lines;
    for (int i = first; i < first + count; i++) {
        char line[160];
        // Four fields parted by tabs. The product wraps modulo 2^32, so i = 1 gives p000001,
        // version 1.1.1 and 9E3779B1. A line depends on i alone, so two repositories that share a
        // number hold the same line for it.
        snprintf(line, sizeof line, "p%06d\t1.%d.%d\tPackage number %d, a tool for some task\t%08X\n", i, i % 7, i % 13,
                 i, static_cast<unsigned>(i * 2654435761u));
        lines.push_back(line);
    }
    // A fixed seed gives the same shuffled order on each run, which keeps results comparable.
    if (shuffled) std::shuffle(lines.begin(), lines.end(), std::mt19937(42));
    fsys::create_directories(root / ("PKGS" + tag));
    gzFile gz = gzopen((root / ("PKGS" + tag) / "index.gz").c_str(), "wb9");
    // Written apart from the lines, so shuffling cannot move the header from the top.
    gzputs(gz, "QZ-REPOv1\n");
    for (const std::string &l : lines) gzputs(gz, l.c_str());
    gzclose(gz);
}

std::string dos_index(const std::string &tag) { return "C:\\PKGS" + tag + "\\index.gz"; }

// Unpacks and parses one index at a time into a single database, with the position in tags as the
// repository number. The temporary file is reused, so each index must be parsed before the next is
// unpacked over it. The caller owns the result and releases it with pkgdb_free.
pkgdb *load(const std::vector<std::string> &tags)
{
    pkgdb *db = pkgdb_new();
    for (size_t k = 0; k < tags.size(); k++) {
        if (gunzip_file(dos_index(tags[k]).c_str(), "C:\\TEMP\\tarven.tmp") != 0
            || pkgdb_load_index(db, "C:\\TEMP\\tarven.tmp", static_cast<int>(k)) != 0)
            std::abort();
    }
    return db;
}

void BM_three_repositories_of_5000(benchmark::State &state)
{
    // Argument 1 adds an "s" to each tag and so picks the shuffled twins: "as", "bs" and "cs" in
    // place of "a", "b" and "c".
    const char *kind = state.range(0) ? "s" : "";
    std::vector<std::string> tags = {std::string("a") + kind, std::string("b") + kind, std::string("c") + kind};
    for (auto _ : state) {
        pkgdb *db = load(tags);
        pkgdb_free(&db);
    }
    state.SetLabel(state.range(0) ? "shuffled" : "sorted");
}
BENCHMARK(BM_three_repositories_of_5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_one_repository_of_20000(benchmark::State &state)
{
    std::vector<std::string> tags = {state.range(0) ? "bigs" : "big"};
    for (auto _ : state) {
        pkgdb *db = load(tags);
        pkgdb_free(&db);
    }
    state.SetLabel(state.range(0) ? "shuffled" : "sorted");
}
BENCHMARK(BM_one_repository_of_20000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_gunzip_20000(benchmark::State &state)
{
    for (auto _ : state)
        if (gunzip_file(dos_index("big").c_str(), "C:\\TEMP\\tarven.tmp") != 0) std::abort();
}
BENCHMARK(BM_gunzip_20000)->Unit(benchmark::kMillisecond);

void BM_cache_save_and_load_20000(benchmark::State &state)
{
    pkgdb *db = load({"big"});
    for (auto _ : state) {
        // Argument 0 times the save alone. Argument 1 saves again with the clock stopped before
        // each load, so only creating, loading and freeing the second database is timed.
        if (state.range(0) == 0) {
            pkgdb_save_cache(db, "C:\\TEMP\\bench.db", 1);
        } else {
            state.PauseTiming();
            pkgdb_save_cache(db, "C:\\TEMP\\bench.db", 1);
            state.ResumeTiming();
            pkgdb *cached = pkgdb_new();
            // A refused cache must abort, or its quick return would count as a fast load.
            if (pkgdb_load_cache(cached, "C:\\TEMP\\bench.db", 1, 7200, 1) != 0) std::abort();
            pkgdb_free(&cached);
        }
    }
    pkgdb_free(&db);
    state.SetLabel(state.range(0) ? "load" : "save");
}
BENCHMARK(BM_cache_save_and_load_20000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Whole runs of the program, as a user would start it.
std::string tarven_command(const char *cfg)
{
    // env -i empties the environment, so the drive mapping has to be given again here. Passing
    // TARVEN.CFG as an argument of env allows the dot in its name, which a shell assignment would
    // not accept.
    return "env -i TALMORA_DRIVES='C=" + root.string()
        + "' DOSDIR='C:\\TALM' TEMP='C:\\TEMP' "
          "'TARVEN.CFG=C:\\TALM\\"
        + cfg + "' " TALMORA_BIN_DIR "/tarven search >/dev/null";
}

void run(const std::string &cmd)
{
    if (std::system(cmd.c_str()) != 0) std::abort();
}

void BM_tarven_search_20000(benchmark::State &state)
{
    // cold.cfg disables the cache (MAXCACHETIME 0): every run loads the index.
    std::string cmd = tarven_command(state.range(0) ? "cached.cfg" : "cold.cfg");
    run(cmd); // writes the cache for the cached run
    for (auto _ : state) run(cmd);
    state.SetLabel(state.range(0) ? "cache hit" : "cold, no cache");
}
// The work is done in child processes, so wall time is measured rather than the CPU time of this
// process.
BENCHMARK(BM_tarven_search_20000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_gzip_dc_20000(benchmark::State &state)
{
    std::string cmd = "gzip -dc '" + (root / "PKGSbig" / "index.gz").string() + "' >/dev/null";
    for (auto _ : state) run(cmd);
}
BENCHMARK(BM_gzip_dc_20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = fsys::temp_directory_path() / ("tarven-bench-" + std::to_string(getpid()));
    fsys::create_directories(root / "TEMP");
    fsys::create_directories(root / "TALM");
    // For the calls made inside this process; the commands from tarven_command carry their own
    // mapping.
    setenv("TALMORA_DRIVES", ("C=" + root.string()).c_str(), 1);
    const char *tags[] = {"a", "b", "c"};
    for (int k = 0; k < 3; k++) {
        // The ranges overlap by half: a holds 0 to 4999, b 2500 to 7499 and c 5000 to 9999. The
        // merge thus reads 15,000 lines for 10,000 distinct names, with 2500 to 7499 present
        // twice.
        write_index(tags[k], k * 2500, 5000, false);
        write_index(std::string(tags[k]) + "s", k * 2500, 5000, true);
    }
    write_index("big", 0, 20000, false);
    write_index("bigs", 0, 20000, true);
    // PKGSBIG names the host directory PKGSbig, so these runs rely on the case-insensitive lookup.
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before the benchmarks start.
    std::ofstream(root / "TALM" / "cold.cfg") << "REPO C:\\PKGSBIG\nMAXCACHETIME 0\n";
    std::ofstream(root / "TALM" / "cached.cfg") << "REPO C:\\PKGSBIG\n";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fsys::remove_all(root);
    return 0;
}
