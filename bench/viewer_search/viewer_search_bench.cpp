// The viewer's search (search_stream through INPUT's 32,768-byte buffer, as
// F3 runs it) over a 1 GiB text file whose only hit is at its end, case
// sensitive and not, beside `grep -c` and `grep -ci` of the same file, one
// after the other in one run. The ratios of the best times close the run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "dos_layer.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "scratch_dir.h"
#include "search.h"
#include "setup_block.h"
#include "startup.h"
#include "stream.h"
#include "talmora/dos.h"
#include "talmora/psp.h"
#include "program_run.h"

namespace {

constexpr uint64_t file_bytes = uint64_t(1) << 30;
constexpr uint16_t buffer_size = 32768;
const char *const needle = "Quartz-Needle";
std::string root;
// setup is pointed at this object, so it must outlive start_program.
setup_block block;
// Slots 0 and 1 are the viewer with and without case, 2 and 3 grep in the same order. found_at
// uses the first two slots likewise.
double best[4] = {1e30, 1e30, 1e30, 1e30};
uint32_t found_at[2];

// Lines of words that hold many of the needle's letters but never the needle.
void make_file()
{
    std::ofstream out(root + "/BIG.TXT", std::ios::binary);
    std::string chunk;
    uint32_t x = 99;
    while (chunk.size() < (1u << 20)) {
        static const char *const words[] = {"quartz", "needle", "Quart", "Need", "zeal", "tree", "the", "a", "lane"};
        chunk += words[(x = x * 1103515245u + 12345u) >> 28 & 7];
        // About one word in nine ends a line.
        chunk += (x >> 20) % 9 ? ' ' : '\n';
    }
    // Cut to exactly 1 MiB, perhaps in mid-word. No word holds a hyphen, so the needle cannot
    // arise even where two chunks meet.
    chunk.resize(1u << 20);
    const std::string tail = std::string("\n") + needle + "\n";
    // The tail takes 15 bytes, so 1,023 whole chunks fit before it. The remaining 1,048,561 bytes
    // come from the start of the chunk and bring the file to exactly 1 GiB.
    for (uint64_t done = 0; done + chunk.size() <= file_bytes - tail.size(); done += chunk.size()) out << chunk;
    const uint64_t rest = file_bytes - tail.size() - (file_bytes - tail.size()) / chunk.size() * chunk.size();
    out << chunk.substr(0, rest) << tail;
}

// Sets up the machine state the viewer code expects: the memory limits first, then the heap, the
// drive, the setup block and the handle flags. viewer_search calls it each time, so no run
// inherits state from the one before.
void start_program()
{
    machine::reset_local(machine::layout_settings{});
    psp_segment = dos::get_psp();
    uint16_t largest = 0, reach = 0;
    // Asks for more than can be had in order to learn the largest possible size, which comes back
    // in reach; the failure itself is expected and ignored.
    dos::resize(psp_segment, 0xFFFF, reach);
    top_of_memory = uint16_t(psp_segment + reach);
    // Counted in paragraphs of 16 bytes: the PSP, 0x100 paragraphs (4,096 bytes), the stack, and
    // one more that covers the remainder of the division.
    const uint16_t wanted = uint16_t(psp::paragraphs + 0x100 + stack_size / 16 + 1);
    if (dos::resize(psp_segment, wanted, largest) != 0) std::abort();
    end_of_program = uint16_t(psp_segment + wanted);
    far_heap_reset();
    setenv("TALMORA_DRIVES", ("C=" + root).c_str(), 1);
    if (fs::init_fresh_machine("/nonexistent/bench") != 0) std::abort();
    setup_defaults(block);
    setup = &block;
    init_handle_flags();
}

template <class F>
void measure(benchmark::State &state, double &best_time, F body)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        best_time =
            std::min(best_time, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file_bytes));
}

void viewer_search(benchmark::State &state, bool with_case)
{
    start_program();
    // Clears what an earlier search left in the shared stream before its buffer size is set and
    // the file opened.
    INPUT = stream_record{};
    INPUT.size = buffer_size;
    if (stream_open("C:\\BIG.TXT", 0) <= 0) std::abort();
    // Without case the pattern is all lower case while the file holds capitals, so a hit shows
    // that case was really ignored.
    std::strcpy(search_string, with_case ? needle : "quartz-needle");
    measure(state, best[with_case ? 0 : 1], [&] {
        // Assigned rather than or-ed, so flags left by the previous pass are dropped and every
        // iteration starts alike.
        INPUT.flags = uint16_t(search_entire | (with_case ? search_case : 0));
        INPUT.crc = 0;
        uint32_t hit = 0;
        if (!search_stream(hit)) std::abort();
        found_at[with_case ? 0 : 1] = hit;
    });
    stream_close(INPUT);
}
void BM_viewer_search_case(benchmark::State &state) { viewer_search(state, true); }
void BM_viewer_search_nocase(benchmark::State &state) { viewer_search(state, false); }

void grep(benchmark::State &state, bool with_case)
{
    // -F takes the pattern as a plain string. grep exits with an error status when nothing
    // matches, so a missed needle aborts the benchmark below.
    const std::string command = std::string("grep -c ") + (with_case ? "-F '" : "-i -F '")
        + (with_case ? needle : "quartz-needle") + "' '" + root + "/BIG.TXT' > /dev/null";
    measure(state, best[with_case ? 2 : 3], [&] {
        if (!sh_succeeds(command)) std::abort();
    });
}
void BM_grep_c(benchmark::State &state) { grep(state, true); }
void BM_grep_ci(benchmark::State &state) { grep(state, false); }

// Registration order is run order, so each viewer search is followed directly by the grep it is
// compared with.
BENCHMARK(BM_viewer_search_case)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_grep_c)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_viewer_search_nocase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_grep_ci)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = make_scratch_dir("viewer-search-bench");
    make_file();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The offset of the needle's first byte: 13 letters and the final newline before the end of
    // the file, 1,073,741,810. Both viewer searches must have run and hit there, or the exit
    // status is 1.
    const uint32_t expected = uint32_t(file_bytes - std::strlen(needle) - 1);
    const int status = found_at[0] == expected && found_at[1] == expected ? 0 : 1;
    if (status) std::fprintf(stderr, "hits at %u and %u, expected %u\n", found_at[0], found_at[1], expected);
    std::printf("viewer search / grep -c:  %.2f (best %.0f ms / %.0f ms)\n", best[0] / best[2], best[0] * 1e3,
                best[2] * 1e3);
    std::printf("viewer search / grep -ci: %.2f (best %.0f ms / %.0f ms)\n", best[1] / best[3], best[1] * 1e3,
                best[3] * 1e3);
    const std::string cleanup = "rm -rf '" + root + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
    return status;
}
