// Frames of an 80x25 screen through the presenter's diff to a pty (the
// other end drained by a thread, as a terminal would read it): every cell
// changed, and one line changed. Reports bytes sent and time per frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "render.h"

namespace {

constexpr unsigned columns = 80, rows = 25;

// Owns both ends of the pty and the thread that drains it. Frames are written to the slave and
// read from the master; without the reader, a write would block as soon as the pty's buffer was
// full.
struct pty_sink {
    int master = -1, slave = -1;
    std::atomic<bool> stop{false};
    std::thread reader;
    pty_sink()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
        reader = std::thread([this] {
            char buf[65536];
            while (!stop) {
                if (::read(master, buf, sizeof buf) <= 0) return;
            }
        });
    }
    ~pty_sink()
    {
        // The order matters: closing the slave wakes a reader blocked in read, and the join comes
        // before the master is closed because the thread still uses that descriptor.
        stop = true;
        ::close(slave); // the reader sees the end
        reader.join();
        ::close(master);
    }
    void send(const std::string &s)
    {
        size_t done = 0;
        // A write may take only part of the data, so the rest is sent from where it stopped.
        while (done < s.size()) {
            ssize_t n = ::write(slave, s.data() + done, s.size() - done);
            if (n <= 0) std::abort();
            done += size_t(n);
        }
    }
};

void fill(std::vector<bios::cell> &screen, unsigned frame, unsigned first_row, unsigned last_row)
{
    for (unsigned r = first_row; r <= last_row; r++)
        for (unsigned c = 0; c < columns; c++) {
            // Adding 11 per frame to a value taken modulo 223 changes every character in the
            // filled rows from one frame to the next. The attribute changes too: 0x1E on odd
            // frames, 0x70 to 0x77 on even ones. Row 12, column 0 gives v = 95, so 0x7F with 0x1E,
            // in frame 1, then v = 106, so 0x8A with 0x72, in frame 2.
            unsigned v = r * 7 + c * 3 + frame * 11;
            screen[r * columns + c] = bios::cell{uint8_t(0x20 + v % 0xDF), uint8_t(frame % 2 ? 0x1E : 0x70 | (v & 7))};
        }
}

void run(benchmark::State &state, bool whole, bool colours16)
{
    pty_sink sink;
    std::vector<bios::cell> screen(columns * rows);
    console::term_view view;
    view.reset(columns, rows);
    console::render_options o;
    o.colours16 = colours16;
    // Frame 0 is drawn and sent outside the loop, so the first timed frame is already a diff
    // against a known screen. Its bytes and cells are not counted.
    fill(screen, 0, 0, rows - 1);
    std::string out;
    console::render(screen.data(), columns, rows, view, o, out);
    sink.send(out);
    size_t bytes = 0, cells = 0;
    unsigned frame = 1;
    for (auto _ : state) {
        // Both row limits are inclusive: 2,000 cells change here, or the 80 of row 12.
        if (whole)
            fill(screen, frame, 0, rows - 1);
        else
            fill(screen, frame, 12, 12);
        out.clear();
        cells += console::render(screen.data(), columns, rows, view, o, out);
        sink.send(out);
        bytes += out.size();
        frame++;
    }
    state.counters["bytes/frame"] = benchmark::Counter(double(bytes) / double(state.iterations()));
    state.counters["cells/frame"] = benchmark::Counter(double(cells) / double(state.iterations()));
}

void BM_full_repaint(benchmark::State &state) { run(state, true, state.range(0) != 0); }
void BM_one_line_change(benchmark::State &state) { run(state, false, state.range(0) != 0); }

// Wall time includes any wait for the reader thread to make room in the pty, which CPU time would
// miss.
BENCHMARK(BM_full_repaint)->ArgName("colours16")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_one_line_change)->ArgName("colours16")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
