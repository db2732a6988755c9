// zip_inflate (with the output's CRC-32) against zlib's inflate plus crc32,
// and zip_deflate at levels 1, 6 and 9 against zlib's raw deflate at the
// same level (with the input's CRC-32 on both sides). Ours runs in this
// process on the commander's streams: INPUT from a file of the scratch
// drive, OUTPUT to NUL for inflate and to a file for deflate; zlib runs
// from memory to memory. After the runs a table gives ours against zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "codec.h"
#include "kr_program.h"
#include "scratch_dir.h"
#include "stream.h"
#include "zlib_judge.h"

namespace fsys = std::filesystem;

namespace {

// Up to `cap` bytes of the files below dir whose names pass `want`.
std::string gather(const std::string &dir, size_t cap, bool (*want)(const fsys::path &))
{
    std::string out;
    // Errors land in ec instead of being thrown: a directory that cannot be opened gives an end
    // iterator, so a missing path simply contributes no bytes.
    std::error_code ec;
    for (auto it = fsys::recursive_directory_iterator(dir, fsys::directory_options::skip_permission_denied, ec);
         it != fsys::recursive_directory_iterator() && out.size() < cap; it.increment(ec)) {
        if (ec || !it->is_regular_file(ec) || it->is_symlink(ec) || !want(it->path())) continue;
        // The substr trims the last file to the room left, so the result never exceeds cap. With
        // cap 1,000 and 900 bytes gathered, a 300-byte file adds its first 100 and the loop ends.
        out += judge::file_bytes(it->path().string()).substr(0, cap - out.size());
    }
    return out;
}

bool any(const fsys::path &) { return true; }
// Standard C++ headers such as `vector` have no extension, hence the second test.
bool header(const fsys::path &p) { return p.extension() == ".h" || p.extension().empty(); }
bool gz(const fsys::path &p) { return p.extension() == ".gz"; }
bool python(const fsys::path &p) { return p.extension() == ".py"; }

// Text, source, executables, structured and compressed data.
const std::string &corpus()
{
    // Built once, on the first call, and shared by both codecs. The caps add up to at most
    // 11,900,000 bytes; the actual size depends on what the host has installed, so absolute
    // figures from two machines are not comparable.
    static std::string c = [] {
        std::string s;
        s += gather("/usr/share/common-licenses", 400000, any);
        s += gather("/usr/share/doc", 1000000, [](const fsys::path &p) { return !gz(p); });
        s += gather("/usr/include/c++", 3000000, header);
        s += gather("/usr/lib/python3", 2000000, python);
        s += gather("/usr/bin", 3000000, any);
        s += judge::file_bytes("/var/lib/dpkg/status").substr(0, 1500000);
        s += gather("/usr/share/man", 1000000, gz);
        return s;
    }();
    return c;
}

// The scratch directory that serves as drive C:. The root member is initialised before the
// constructor body, which needs it for the drive setting and for the files it writes.
struct drive {
    std::string root = make_scratch_dir("kr-codec-bench");
    drive()
    {
        // The setting goes into the environment before start_kr_program runs. The files below are
        // written through temporaries that close at the end of their statement, so they are
        // complete before a benchmark opens them.
        setenv("TALMORA_DRIVES", ("C=" + root).c_str(), 1);
        start_kr_program();
        std::ofstream(root + "/CORPUS.BIN", std::ios::binary) << corpus();
        for (int level : {1, 6, 9})
            std::ofstream(root + "/L" + std::to_string(level) + ".Z", std::ios::binary)
                << judge::zlib_deflate(corpus(), level);
    }
    ~drive() { fsys::remove_all(root); }
};
drive &scratch()
{
    // Created on first use, which the benchmarks trigger ahead of their timed loops, and removed
    // at program exit.
    static drive d;
    return d;
}

// Keyed by benchmark name and argument, as in "zip_deflate_level/6", whereas output_size uses the
// labels passed to finish, as in "ours deflate 6". The table in main has to build both forms.
std::map<std::string, double> rate;        // bytes per second of each run
std::map<std::string, double> output_size; // bytes written

// Speed counts uncompressed bytes in both directions, so inflate and deflate rates share one
// scale. The ratio is output over corpus: 3 MB from 12 MB gives 0.25, and inflate gives 1. The
// library may call a benchmark several times while it settles the iteration count; the last call's
// size stays.
void finish(benchmark::State &state, const std::string &name, size_t out)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus().size()));
    state.counters["ratio"] = double(out) / double(corpus().size());
    output_size[name] = double(out);
}

void zlib_inflate_crc(benchmark::State &state)
{
    const std::string z = judge::zlib_deflate(corpus(), 6);
    std::vector<unsigned char> buf(32768);
    for (auto _ : state) {
        z_stream s{};
        // Negative window bits select a raw deflate stream without zlib header or trailer, with a
        // 32 KB window.
        inflateInit2(&s, -15);
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.data()));
        s.avail_in = uInt(z.size());
        uLong crc = crc32(0, nullptr, 0);
        int rc;
        do {
            s.next_out = buf.data();
            s.avail_out = uInt(buf.size());
            rc = ::inflate(&s, Z_NO_FLUSH);
            // Only the part of the buffer filled by this call is summed; the final call, which
            // returns Z_STREAM_END, can still deliver bytes and is included.
            crc = crc32(crc, buf.data(), uInt(buf.size() - s.avail_out));
        } while (rc == Z_OK);
        inflateEnd(&s);
        benchmark::DoNotOptimize(crc);
        if (rc != Z_STREAM_END) state.SkipWithError("zlib refused its own stream");
    }
    finish(state, "zlib inflate", corpus().size());
}

void zip_inflate_crc(benchmark::State &state)
{
    scratch();
    for (auto _ : state) {
        INPUT.size = 64000;
        OUTPUT.size = codec_window_size;
        if (stream_open("C:\\L6.Z", 0) <= 0 || stream_open("NUL", 1) <= 0) state.SkipWithError("no streams");
        OUTPUT.flags |= stream_crc;
        // A fresh record for every pass, so nothing from the previous member carries over; the two
        // sizes are then filled in from the file and the corpus.
        codec_member = codec_member_record{};
        codec_member.compressed_size = uint32_t(fsys::file_size(scratch().root + "/L6.Z"));
        codec_member.uncompressed_size = uint32_t(corpus().size());
        const int r = zip_inflate();
        // The checksum is inverted here to give the finished CRC-32. Both values are read before
        // the stream is closed. The pass is judged by return code and length; the CRC is computed
        // for its cost and not compared.
        const uint32_t crc = ~OUTPUT.crc, total = OUTPUT.total;
        stream_close(OUTPUT);
        stream_close(INPUT);
        if (r != 0 || total != corpus().size()) state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(crc);
    }
    finish(state, "ours inflate", corpus().size());
}

void zlib_deflate_level(benchmark::State &state)
{
    const int level = int(state.range(0));
    size_t out = 0;
    for (auto _ : state) {
        // Matches the checksum that the stream_crc flag asks for on the input in
        // zip_deflate_level, so both sides pay for one.
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef *>(corpus().data()), uInt(corpus().size())));
        out = judge::zlib_deflate(corpus(), level).size();
    }
    finish(state, "zlib deflate " + std::to_string(level), out);
}

void zip_deflate_level(benchmark::State &state)
{
    scratch();
    const int level = int(state.range(0));
    size_t out = 0;
    for (auto _ : state) {
        INPUT.size = deflate_input_size;
        OUTPUT.size = 32768;
        if (stream_open("C:\\CORPUS.BIN", 0) <= 0 || stream_open("C:\\OUT.Z", 1) <= 0) state.SkipWithError("streams");
        INPUT.flags |= stream_crc | stream_count;
        // Success is nonzero here, unlike zip_inflate, where it is 0. The flush comes before the
        // total is read, and a failed flush fails the pass.
        const int ok = zip_deflate(level) && stream_flush();
        out = OUTPUT.total;
        stream_close(OUTPUT);
        stream_close(INPUT);
        // Each pass starts without an output file; the deletion is inside the timed region.
        file_delete("C:\\OUT.Z");
        if (!ok) state.SkipWithError("deflate failed");
    }
    finish(state, "ours deflate " + std::to_string(level), out);
}

BENCHMARK(zlib_inflate_crc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(zip_inflate_crc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(zlib_deflate_level)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(zip_deflate_level)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each run's speed for the table.
struct keeping_reporter : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            std::string name = r.benchmark_name();
            // MinTime appends a suffix to the name, which must go for the lookups in main to
            // match: "zip_deflate_level/6/min_time:1.000" becomes "zip_deflate_level/6". A name
            // without the suffix is kept whole.
            name = name.substr(0, name.find("/min_time"));
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end()) rate[name] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // This first call builds the corpus, so reading the files is not charged to a benchmark.
    std::printf("corpus: %zu bytes\n", corpus().size());
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Above 1 means ours is faster: 300 MB/s against 400 gives 0.75. If either run is absent, for
    // instance through a benchmark filter, the result is 0 and no division takes place.
    auto ratio = [](const std::string &a, const std::string &b) {
        return rate.count(a) && rate.count(b) ? rate[a] / rate[b] : 0;
    };
    std::printf("\nours against zlib          speed   size\n");
    std::printf("inflate with CRC-32        %.2fx\n", ratio("zip_inflate_crc", "zlib_inflate_crc"));
    for (int level : {1, 6, 9}) {
        const std::string l = std::to_string(level);
        // Compressed size of ours over zlib's, so below 1 means ours packs tighter.
        const double size = output_size.count("zlib deflate " + l)
            ? output_size["ours deflate " + l] / output_size["zlib deflate " + l]
            : 0;
        std::printf("deflate level %d            %.2fx   %.4fx\n", level,
                    ratio("zip_deflate_level/" + l, "zlib_deflate_level/" + l), size);
    }
    benchmark::Shutdown();
    return 0;
}
