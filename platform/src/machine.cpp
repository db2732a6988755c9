// The machine object: a fresh one made by a program started from Linux, or
// the one inherited from the parent through TALMORA_MACHINE_FD. Holds this
// process's own facts (PSP, exact command tail, program name) beside it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fs.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "mcb.h"
#include "process.h"
#include "talmora/dos.h"
#include "talmora/env_block.h"
#include "talmora/psp.h"
#include "talmora/machine.h"

extern char **environ;

namespace machine {

namespace {
state *shared = nullptr; // after start()
state *local = nullptr;  // before start()
uint8_t *local_pool = nullptr;
uint32_t local_pool_kb = 0;
uint8_t *local_ems = nullptr;
uint16_t local_ems_pages = 0;
uint16_t my_psp = 0;
std::string my_tail; // exact tail (a program started from Linux may exceed 126)
std::string my_name;
bool own_psp = false;  // made our own PSP on an inherited machine (not through EXEC)
bool resident = false; // ended with 31h: its blocks stay
}

static void build_local_program(const layout_settings &ls, bool zeroed);

state &st()
{
    if (shared) return *shared;
    if (!local) {
        local = static_cast<state *>(std::calloc(1, sizeof(state)));
        if (!local) {
            std::fputs("machine: out of host memory\n", stderr);
            std::exit(255);
        }
        build_local_program(layout_settings{}, true);
    }
    return *local;
}

bool started() { return shared != nullptr; }

// Before start() the process still runs as a program: a PSP of its own, so
// that what it allocates has an owner.
static void build_local_program(const layout_settings &ls, bool zeroed)
{
    build_fresh(*local, ls, zeroed);
    uint16_t psp = 0;
    if (proc::make_psp(0, 0, nullptr, 0, psp) == 0) {
        proc::name_program_blocks(psp, 0, "LOCAL");
        local->current_psp = psp;
    }
}

void reset_local(const layout_settings &ls)
{
    if (shared) return;
    st();
    build_local_program(ls, false);
    if (local_pool) std::memset(local_pool, 0, size_t(local_pool_kb) * 1024);
    std::free(local_ems); // made again, zeroed, when first used
    local_ems = nullptr;
    local_ems_pages = 0;
}

// The XMS pool lies behind the record, on a page boundary, and the EMS pages behind it.
constexpr size_t pool_offset = (sizeof(state) + 4095) & ~size_t(4095);

static size_t object_size(uint32_t xms_kb, uint16_t ems_pages)
{
    return pool_offset + size_t(xms_kb) * 1024 + size_t(ems_pages) * ems::page_bytes;
}

uint8_t *xms_pool()
{
    state &s = st();
    if (!s.xms_kb) return nullptr;
    if (shared) return reinterpret_cast<uint8_t *>(shared) + pool_offset;
    if (!local_pool || local_pool_kb < s.xms_kb) {
        std::free(local_pool);
        local_pool = static_cast<uint8_t *>(std::calloc(s.xms_kb, 1024));
        local_pool_kb = local_pool ? s.xms_kb : 0;
    }
    return local_pool;
}

uint8_t *ems_pool()
{
    state &s = st();
    if (!s.ems_pages) return nullptr;
    if (shared) return reinterpret_cast<uint8_t *>(shared) + pool_offset + size_t(s.xms_kb) * 1024;
    if (!local_ems || local_ems_pages < s.ems_pages) {
        std::free(local_ems);
        local_ems = static_cast<uint8_t *>(std::calloc(s.ems_pages, ems::page_bytes));
        local_ems_pages = local_ems ? s.ems_pages : 0;
    }
    return local_ems;
}

uint8_t *fs_area() { return st().fs; }
uint8_t *console_area() { return st().console; }

long long clock_now()
{
    const state &s = st();
    long long base = s.clock_fixed ? s.clock_base : (long long)std::time(nullptr);
    return base + s.clock_offset;
}

std::string command_tail() { return my_tail; }
std::string program_name() { return my_name; }
uint16_t psp() { return my_psp; }

void halt(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
    std::_Exit(255);
}

// ---- making and attaching ----------------------------------------------------

static state *map_fd(int fd, size_t size)
{
    void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    return static_cast<state *>(p);
}

static state *attach_inherited()
{
    const char *v = std::getenv("TALMORA_MACHINE_FD");
    if (!v || !*v) return nullptr;
    char *end;
    long fd = std::strtol(v, &end, 10);
    if (*end || fd < 0 || fd > INT_MAX) return nullptr;
    struct stat sb;
    if (fstat(int(fd), &sb) != 0 || size_t(sb.st_size) < pool_offset) return nullptr;
    state *s = map_fd(int(fd), size_t(sb.st_size));
    if (!s) return nullptr;
    if (std::memcmp(s->magic, "TALMMACH", 8) != 0 || s->version != state_version || s->size != sizeof(state)
        || size_t(sb.st_size) != object_size(s->xms_kb, s->ems_pages)) {
        munmap(s, size_t(sb.st_size));
        return nullptr;
    }
    return s;
}

static state *create_shared(const layout_settings &ls)
{
    int fd = memfd_create("talmora-machine", 0);
    if (fd < 0) {
        std::fprintf(stderr, "machine: cannot create the shared machine: %s\n", std::strerror(errno));
        return nullptr;
    }
    size_t size = object_size(ls.xms_kb, ls.ems_pages); // the pools take host memory only where they are used
    if (ftruncate(fd, off_t(size)) != 0) {
        std::fprintf(stderr, "machine: cannot size the shared machine: %s\n", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    // Host descriptors 0-19 are DOS handles: the machine keeps out of their way.
    int high = fcntl(fd, F_DUPFD, 100);
    if (high >= 0) {
        close(fd);
        fd = high;
    }
    state *s = map_fd(fd, size);
    if (!s) {
        std::fprintf(stderr, "machine: cannot map the shared machine: %s\n", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    // Children find the machine through this descriptor; the variable never
    // reaches a DOS environment block.
    setenv("TALMORA_MACHINE_FD", std::to_string(fd).c_str(), 1);
    return s;
}

// The host path this program was started as, made absolute without resolving links.
static std::string host_path_of_argv0(const char *argv0)
{
    std::string a = argv0 ? argv0 : "";
    if (a.find('/') == std::string::npos) {
        const char *path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        size_t i = 0;
        while (i <= dirs.size()) {
            size_t j = dirs.find(':', i);
            if (j == std::string::npos) j = dirs.size();
            std::string d = dirs.substr(i, j - i);
            std::string cand = (d.empty() ? std::string(".") : d) + "/" + a;
            if (access(cand.c_str(), X_OK) == 0) {
                a = cand;
                break;
            }
            i = j + 1;
        }
        if (a.find('/') == std::string::npos) {
            char buf[PATH_MAX];
            ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
            if (n > 0) a.assign(buf, size_t(n));
        }
    }
    if (a.empty() || a[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) a = std::string(cwd) + "/" + a;
    }
    // Drop "." and fold ".." lexically.
    std::string out;
    size_t i = 0;
    while (i < a.size()) {
        size_t j = a.find('/', i);
        if (j == std::string::npos) j = a.size();
        std::string part = a.substr(i, j - i);
        if (part == "..") {
            size_t k = out.find_last_of('/');
            out.resize(k == std::string::npos ? 0 : k);
        } else if (!part.empty() && part != ".") {
            out += "/" + part;
        }
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

static std::string dos_name_of(const std::string &host)
{
    std::string dos;
    if (fs::dos_path_of_host(host, dos)) return dos;
    size_t slash = host.find_last_of('/');
    std::string base = host.substr(slash + 1);
    for (char &c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
    return "Z:\\" + base;
}

// Sets this program up on the machine as a program started from Linux:
// environment block from the host environment, PSP with the argv tail.
static int set_up_from_host(int argc, char **argv, uint16_t parent)
{
    std::string host = host_path_of_argv0(argc > 0 ? argv[0] : nullptr);
    my_name = dos_name_of(host);
    my_tail = proc::tail_from_argv(argc, argv);
    std::string block = proc::env_block_bytes(proc::host_dos_environment(environ), my_name);
    if (block.size() > env_block::max_bytes) {
        std::fprintf(stderr,
                     "machine: the host environment needs %zu bytes, more than the 32768 a DOS "
                     "environment block can hold\n",
                     block.size());
        return -1;
    }
    uint16_t env = 0, psp = 0;
    if (proc::place_env_block(block, mcb::owner_system, env) != 0
        || proc::make_psp(parent, env, reinterpret_cast<const uint8_t *>(my_tail.data()), my_tail.size(), psp) != 0) {
        std::fputs("machine: not enough DOS memory to start the program\n", stderr);
        if (env) dos::free(env);
        return -1;
    }
    proc::name_program_blocks(psp, env, my_name);
    if (!parent) psp::set_parent(psp, psp);
    my_psp = psp;
    st().current_psp = psp;
    return 0;
}

// Takes the PSP that EXEC prepared for this process, with its tail and the
// program name behind its environment block.
static void adopt_exec_psp()
{
    state &s = st();
    my_psp = s.exec_psp;
    s.exec_pending = 0;
    s.current_psp = my_psp;
    char tail[psp::tail_max];
    uint8_t len = std::min<uint8_t>(psp::tail_length(my_psp), psp::tail_max);
    if (!mem::read_bytes(psp::tail_text(my_psp), tail, len)) len = 0;
    my_tail.assign(tail, len);
    my_name.clear();
    uint16_t env = psp::env(my_psp);
    std::string strings;
    if (!env || proc::env_used_bytes(env, strings) != 0) return;
    // Behind the strings: the extra NUL (two for an empty block) and the word count.
    size_t off = env_block::program_at(strings.size());
    for (; off < env_block::max_bytes; off++) {
        uint8_t c = mem::peek8(mem::make_far(env, uint16_t(off)));
        if (!c) break;
        my_name += char(c);
    }
}

// A program that made its own PSP on an inherited machine ends as EXEC
// would end it: its blocks freed unless it stays resident, its parent current.
static void release_own_psp()
{
    if (!own_psp || !shared) return;
    uint16_t parent = psp::parent(my_psp);
    if (!resident) mcb::free_owned_by(my_psp);
    shared->current_psp = parent;
}

void start_signals();

// A resident program's blocks outlive it.
void keep_own_blocks() { resident = true; }

int start(int argc, char **argv)
{
    if (shared) return 0;
    if (state *s = attach_inherited()) {
        shared = s;
        if (s->exec_pending && s->exec_parent == getppid()) {
            adopt_exec_psp();
        } else {
            // Started by a host program that itself runs on the machine: a
            // program of its own, child of the current one.
            if (set_up_from_host(argc, argv, s->current_psp) != 0) return -1;
            own_psp = true;
            std::atexit(release_own_psp);
        }
    } else {
        layout_settings ls;
        if (read_layout_settings(ls) != 0) return -1;
        state *fresh = create_shared(ls);
        if (!fresh) return -1;
        shared = fresh;                // the image accessors work on the shared record from here
        build_fresh(*fresh, ls, true); // the memfd's pages read as zero until written
        if (read_clock_setting(*fresh) != 0) return -1;
        if (read_country_setting(*fresh) != 0) return -1;
        if (bios::read_console_settings() != 0) return -1;
        std::string host = host_path_of_argv0(argc > 0 ? argv[0] : nullptr);
        if (fs::init_fresh_machine(host.c_str()) != 0) return -1;
        if (set_up_from_host(argc, argv, 0) != 0) return -1;
    }
    fs::init_process();
    start_signals();
    bios::start_console();
    return 0;
}

} // namespace machine
