// 1 GiB through the CRC-32 of a stream record (its register run over its
// 64,000-byte buffer, refill after refill), through a plain loop of the
// same eight-bytes-a-step method, and through zlib's crc32, one after the
// other in one run. All three must give the same CRC; the ratios of the
// best times close the run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "stream.h"

namespace {

// The size is no multiple of the buffer: 16,777 full pieces leave a last one of 13,824 bytes,
// hence the std::min in each loop.
constexpr size_t total_bytes = size_t(1) << 30;
constexpr uint16_t buffer_size = 64000;
// Filled once in main and fed again for each piece, so the three methods read the same bytes from
// the same memory.
std::vector<uint8_t> buffer;

// The start value is larger than a real timing, so the first iteration always replaces it.
double best_stream = 1e30, best_plain = 1e30, best_zlib = 1e30;
uint32_t crc_stream, crc_plain, crc_zlib;

// The plain loop: eight tables, one 64-bit load a step.
std::array<std::array<uint32_t, 256>, 8> plain_tables;
void make_plain_tables()
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // The mask 0 - (c & 1) is all ones when the low bit is set and zero otherwise, which
        // applies the polynomial without a branch. For i = 128 seven shifts bring c to 1, and the
        // eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        plain_tables[0][i] = c;
    }
    // Table k is table k - 1 carried over one more zero byte, so the tables must be built in
    // rising order.
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            plain_tables[k][i] = (plain_tables[k - 1][i] >> 8) ^ plain_tables[0][plain_tables[k - 1][i] & 0xFF];
}
// Takes and returns the raw register: the caller starts it at 0xFFFFFFFF and inverts the end
// result. Pieces can therefore be chained by passing the result back in.
uint32_t plain_crc(uint32_t crc, const uint8_t *p, size_t n)
{
    const auto &t = plain_tables;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t v;
        // memcpy allows an unaligned p. The table order below expects the first byte of the data
        // in the low bits, as on a little-endian machine.
        std::memcpy(&v, p, 8);
        // The register is 32 bits wide, so it mixes into the first four bytes only.
        v ^= crc;
        // The first byte has seven more after it in this step and so uses table 7; the last has
        // none and uses table 0.
        crc = t[7][v & 0xFF] ^ t[6][(v >> 8) & 0xFF] ^ t[5][(v >> 16) & 0xFF] ^ t[4][(v >> 24) & 0xFF]
            ^ t[3][(v >> 32) & 0xFF] ^ t[2][(v >> 40) & 0xFF] ^ t[1][(v >> 48) & 0xFF] ^ t[0][v >> 56];
    }
    while (n--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Runs body over 1 GiB in buffer-sized pieces; keeps the best time.
template <class F>
void measure(benchmark::State &state, double &best, F body)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The library reports its own figures; this separate clock supplies the best single
        // iteration for the ratios main prints.
        best = std::min(best, seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total_bytes));
}

void BM_stream_crc(benchmark::State &state)
{
    stream_record s;
    s.buffer = buffer.data();
    s.size = buffer_size;
    measure(state, best_stream, [&] {
        s.crc = 0xFFFFFFFFu;
        for (size_t done = 0; done < total_bytes; done += buffer_size)
            stream_crc32_update(s, 0, unsigned(std::min<size_t>(buffer_size, total_bytes - done)));
        benchmark::DoNotOptimize(s.crc);
        // The register is inverted here because zlib's crc32 does so internally, and main compares
        // the two values.
        crc_stream = ~s.crc;
    });
}

void BM_plain_slice_by_8(benchmark::State &state)
{
    measure(state, best_plain, [&] {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t done = 0; done < total_bytes; done += buffer_size)
            crc = plain_crc(crc, buffer.data(), std::min<size_t>(buffer_size, total_bytes - done));
        benchmark::DoNotOptimize(crc);
        crc_plain = ~crc;
    });
}

void BM_zlib_crc32(benchmark::State &state)
{
    measure(state, best_zlib, [&] {
        // With a null buffer zlib returns its starting value, and each later call continues from
        // the CRC passed in.
        uLong crc = ::crc32(0, nullptr, 0);
        for (size_t done = 0; done < total_bytes; done += buffer_size)
            crc = ::crc32(crc, buffer.data(), uInt(std::min<size_t>(buffer_size, total_bytes - done)));
        benchmark::DoNotOptimize(crc);
        crc_zlib = uint32_t(crc);
    });
}

BENCHMARK(BM_stream_crc)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_plain_slice_by_8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_zlib_crc32)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    buffer.resize(buffer_size);
    uint32_t x = 12345;
    for (uint8_t &b : buffer) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    make_plain_tables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // All three benchmarks must have run: one left out by a filter keeps its CRC at 0.
    if (crc_stream != crc_plain || crc_stream != crc_zlib) {
        std::fprintf(stderr, "CRCs differ: stream %08X, plain %08X, zlib %08X\n", crc_stream, crc_plain, crc_zlib);
        return 1;
    }
    std::printf("CRC-32 of 1 GiB: %08X\n", crc_stream);
    // A ratio above 1 means the stream's CRC took longer.
    std::printf("stream / plain slice-by-8: %.3f (best %.1f ms / %.1f ms)\n", best_stream / best_plain,
                best_stream * 1e3, best_plain * 1e3);
    std::printf("stream / zlib crc32:       %.3f (best %.1f ms / %.1f ms)\n", best_stream / best_zlib,
                best_stream * 1e3, best_zlib * 1e3);
    return 0;
}
