// `tarven update` with N installed packages and no update (the database
// from its cache, a local repository offering the installed versions),
// against `tarven checkupdates` and `tarven listlocal` on the same tree.
// Each run is a process; N = 250, 500 and 1,000 shows how the time grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include "scratch_dir.h"

namespace fsys = std::filesystem;

namespace {

// DOSDIR with n installed packages, written as install leaves them (.lst
// file, LSM, one program each), and C:\PKGS\ whose index offers each
// package at its installed version.
struct installed_tree {
    fsys::path dir;
    bool ready = false;

    explicit installed_tree(int n)
    {
        dir = make_scratch_dir("tubench");
        fsys::path c = dir / "c";
        for (const char *d : {"TALM/packages", "TALM/appinfo", "TALM/BIN", "TEMP", "PKGS"})
            fsys::create_directories(c / d);
        std::ofstream(c / "TALM" / "BIN" / "TARVEN.CFG") << "REPO C:\\PKGS\\\r\n";
        std::ofstream index(c / "PKGS" / "index");
        index << "QZ-REPOv1\n";
        for (int i = 0; i < n; i++) {
            std::string digits = std::to_string(i);
            std::string name = "p" + std::string(5 - std::min<size_t>(5, digits.size()), '0') + digits;
            std::string version = std::to_string(1 + i % 7) + "." + std::to_string(i % 13);
            std::ofstream(c / "TALM" / "packages" / (name + ".lst"), std::ios::binary)
                << "C:\\TALM\\bin\\" << name << ".exe\r\nC:\\TALM\\appinfo\\" << name << ".lsm\r\n";
            std::ofstream(c / "TALM" / "appinfo" / (name + ".lsm"), std::ios::binary)
                << "Begin3\r\nTitle: " << name << "\r\nVersion: " << version << "\r\nDescription: bench\r\nEnd\r\n";
            std::ofstream(c / "TALM" / "BIN" / (name + ".exe"), std::ios::binary) << name;
            index << name << '\t' << version << "\tPackage " << name << "\t0123ABCD\n";
        }
        index.close();
        std::string gz = "gzip -n -f '" + (c / "PKGS" / "index").string() + "'";
        // One run builds the database cache that the measured runs load.
        ready = std::system(gz.c_str()) == 0 && std::system((command("search") + " >/dev/null").c_str()) == 0
            && fsys::exists(c / "TEMP" / "tarven.db");
    }
    ~installed_tree() { fsys::remove_all(dir); }

    std::string command(const std::string &action) const
    {
        return "env -i TALMORA_DRIVES='C=" + (dir / "c").string()
            + "' DOSDIR='C:\\TALM' TEMP='C:\\TEMP' " TARVEN_BIN " " + action;
    }
};

installed_tree &tree(int n)
{
    static std::map<int, std::unique_ptr<installed_tree>> trees;
    auto &t = trees[n];
    if (!t) t = std::make_unique<installed_tree>(n);
    return *t;
}

void run(benchmark::State &state, const std::string &action, const char *expect)
{
    installed_tree &t = tree(int(state.range(0)));
    if (!t.ready) {
        state.SkipWithError("could not build the installed tree");
        return;
    }
    std::string out = (t.dir / "out.txt").string();
    std::string cmd = t.command(action) + " >'" + out + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("tarven failed");
            return;
        }
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find(expect) == std::string::npos)
        state.SkipWithError(("unexpected output: " + text.substr(text.size() > 200 ? text.size() - 200 : 0)).c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_update_no_updates(benchmark::State &state)
{
    std::string n = std::to_string(state.range(0));
    run(state, "update", (n + " package(s) checked, 0 package(s) updated, 0 package(s) failed.").c_str());
}

void BM_checkupdates_no_updates(benchmark::State &state) { run(state, "checkupdates", "0 package update(s) found."); }

void BM_listlocal(benchmark::State &state) { run(state, "listlocal", "p00000 1.0"); }

BENCHMARK(BM_update_no_updates)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_checkupdates_no_updates)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_listlocal)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
