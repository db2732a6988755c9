// EXEC (4B00h), terminate (4Ch), stay resident (31h) and the return code
// (4Dh). A program runs as a host process; the parent waits in EXEC, and
// the child attaches to the same machine and takes the PSP made for it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fs.h"
#include "host_calls.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "mcb.h"
#include "process.h"
#include "talmora/psp.h"
#include "talmora/vector_table.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

extern char **environ;

namespace machine {
void set_exec_wait(bool waiting);
void keep_own_blocks();
}

namespace dos {

using mem::make_far;

// The errors EXEC may return; any other host failure is access denied.
static const std::initializer_list<err> exec_errors = {dos::error_file_not_found, dos::error_path_not_found,
                                                       dos::error_not_enough_memory, dos::error_bad_format,
                                                       dos::error_access_denied};

static err errno_to_dos(int e)
{
    err code = fs::host_error(e, dos::error_access_denied);
    for (err allowed : exec_errors)
        if (code == allowed) return code;
    return dos::error_access_denied;
}

// Checks the file is something the host can run: 0, or 11 for a DOS image
// (MZ executable or a raw .COM) and anything else that is no host program.
static err check_format(const std::string &host)
{
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno_to_dos(errno);
    unsigned char head[4] = {};
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n < 0) return errno == EISDIR ? dos::err(dos::error_access_denied) : errno_to_dos(errno);
    if (n >= 4
        && std::memcmp(head,
                       "\x7f"
                       "ELF",
                       4)
            == 0)
        return 0;
    if (n >= 2 && head[0] == '#' && head[1] == '!') return 0;
    return dos::error_bad_format;
}

// The interpreter line of a "#!" script, split as the host kernel does: the
// interpreter, then the rest of the line as one argument. Empty when the file
// is no script. DOS files carry no execute bit (a package's programs are
// written through the file services), so a script runs through its
// interpreter whether or not the host would run the file itself.
static std::vector<std::string> script_interpreter(const std::string &host)
{
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char line[256] = {};
    ssize_t n = ::read(fd, line, sizeof line - 1);
    ::close(fd);
    if (n < 3 || line[0] != '#' || line[1] != '!') return {};
    std::string text(line + 2, size_t(n - 2));
    size_t end = text.find('\n');
    if (end == std::string::npos) return {}; // a line longer than the kernel would read
    text.resize(end);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = text.find_first_of(" \t", a);
    std::vector<std::string> out{text.substr(a, b == std::string::npos ? std::string::npos : b - a)};
    if (b != std::string::npos) {
        size_t c = text.find_first_not_of(" \t", b);
        size_t d = text.find_last_not_of(" \t");
        if (c != std::string::npos) out.push_back(text.substr(c, d - c + 1));
    }
    return out;
}

static std::string program_dos_name(const char *path)
{
    std::string full;
    if (dos::truename(path, full) == 0) return full;
    full = path;
    for (char &c : full) c = char(std::toupper(static_cast<unsigned char>(c)));
    return full;
}

// The host environment of the child: the DOS environment's strings, then
// the machine's own settings, which DOS never sees. A TALMORA_ name a DOS
// program set is no setting: it stays in the DOS block only.
static std::vector<std::string> child_envp(const std::string &strings)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < strings.size()) {
        size_t j = strings.find('\0', i);
        if (j == std::string::npos) j = strings.size();
        if (j > i && strings.compare(i, 8, "TALMORA_") != 0) out.push_back(strings.substr(i, j - i));
        i = j + 1;
    }
    for (char **e = environ; e && *e; e++)
        if (std::strncmp(*e, "TALMORA_", 8) == 0) out.emplace_back(*e);
    return out;
}

static std::vector<char *> c_array(std::vector<std::string> &v)
{
    std::vector<char *> out;
    for (std::string &s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Puts the vectors the child's PSP saved back, as DOS does when a program ends.
static void restore_saved_vectors(uint16_t psp)
{
    static const struct {
        uint8_t vector;
        uint16_t saved_at;
    } saved[] = {{0x22, psp::terminate_at}, {0x23, psp::ctrl_break_at}, {0x24, psp::critical_at}};
    for (const auto &v : saved) dos::set_vector(v.vector, ivt::unpack(mem::peek32(make_far(psp, v.saved_at))));
}

namespace {

// A child made ready to run: its PSP and environment block in the machine,
// its host argv, envp and working directory.
struct prepared_child {
    uint16_t psp = 0;
    std::string image;
    std::vector<std::string> args, envs;
    std::string cwd;
};

// Checks the program, copies the environment and makes the PSP with the
// tail and FCBs of the parameter block: 0, or the error with nothing left behind.
err prepare_child(const char *path, const exec_block &block, uint16_t parent, prepared_child &child)
{
    if (!path || !*path) return dos::error_file_not_found;
    std::string host;
    if (err e = fs::resolve_existing(path, host)) return e;
    if (err e = check_format(host)) return e;
    std::vector<std::string> args;
    if (::access(host.c_str(), X_OK) != 0) {
        args = script_interpreter(host);
        if (args.empty()) return dos::error_access_denied;
    }

    // The environment is always copied; the copy has no room to spare.
    uint16_t src = block.env_seg ? block.env_seg : psp::env(parent);
    std::string strings;
    if (src) {
        if (err e = proc::env_used_bytes(src, strings)) return e;
    }
    std::string name = program_dos_name(path);
    uint16_t env = 0, psp = 0;
    if (err e = proc::place_env_block(proc::env_block_from_strings(strings, name), mcb::owner_system, env)) return e;

    uint8_t tail[psp::tail_max + 1] = {};
    size_t tail_len = 0;
    if (const uint8_t *t = mem::at(block.tail, 1)) {
        tail_len = std::min<size_t>(t[0], psp::tail_max);
        if (!mem::read_bytes(make_far(block.tail.seg, uint16_t(block.tail.off + 1)), tail, tail_len)) tail_len = 0;
    }
    if (err e = proc::make_psp(parent, env, tail, tail_len, psp)) {
        dos::free(env);
        return e;
    }
    uint8_t fcb[psp::fcb_bytes];
    if (mem::read_bytes(block.fcb1, fcb, sizeof fcb)) mem::write_bytes(make_far(psp, psp::fcb1_at), fcb, sizeof fcb);
    if (mem::read_bytes(block.fcb2, fcb, sizeof fcb)) mem::write_bytes(make_far(psp, psp::fcb2_at), fcb, sizeof fcb);
    proc::name_program_blocks(psp, env, name);

    args.push_back(host);
    child.psp = psp;
    child.image = args.front();
    for (std::string &w : proc::split_tail(std::string(reinterpret_cast<char *>(tail), tail_len))) args.push_back(w);
    child.args = std::move(args);
    child.envs = child_envp(strings);
    child.cwd = fs::current_host_dir();
    return 0;
}

// Starts the child on the machine and waits for it to end: 0 with its pid
// and wait status, or the error when it could not start (its blocks freed).
err spawn_and_wait(prepared_child &child, uint16_t parent, pid_t &pid, int &status)
{
    machine::state &s = machine::st();
    std::vector<char *> argv = c_array(child.args), envp = c_array(child.envs);
    s.exec_psp = child.psp;
    s.exec_parent = getpid();
    s.exec_pid = 0;
    s.exec_pending = 1;
    s.term_pid = 0;
    std::fflush(nullptr);
    // A DOS directory gone from the host: the program starts where we are.
    const char *dir = !child.cwd.empty() && ::access(child.cwd.c_str(), X_OK) == 0 ? child.cwd.c_str() : nullptr;
    // From here a Ctrl-C is the child's; ours is ignored until it has ended.
    machine::set_exec_wait(true);
    int spawn_error = host::spawn(pid, child.image.c_str(), dir, argv.data(), envp.data());
    if (spawn_error != 0) {
        machine::set_exec_wait(false);
        s.exec_pending = 0;
        mcb::free_owned_by(child.psp);
        // no process to be had is no memory; a refused image, the refusal
        if (spawn_error == host::spawn_no_process || spawn_error == EAGAIN) return dos::error_not_enough_memory;
        return errno_to_dos(spawn_error);
    }
    s.exec_pid = pid;

    status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    machine::set_exec_wait(false);
    bios::after_child(); // a child that died leaves the terminal to us
    s.exec_pending = 0;
    s.current_psp = parent;
    return 0;
}

// The 4Dh word of an ended child: AH the way it ended, AL its code.
uint16_t decode_status(int status, pid_t pid)
{
    const machine::state &s = machine::st();
    uint8_t type = 0, code = 0;
    if (WIFEXITED(status)) {
        code = uint8_t(WEXITSTATUS(status));
        if (s.term_pid == pid) type = s.term_type;
    } else if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        if (sig == SIGINT || sig == SIGQUIT) {
            type = 1;
        } else {
            code = uint8_t(128 + sig); // a crash is never a success
        }
    }
    return uint16_t(type << 8 | code);
}

} // namespace

err exec(const char *path, const exec_block &block)
{
    machine::break_check_point();
    machine::state &s = machine::st();
    uint16_t parent = s.current_psp;
    prepared_child child;
    if (err e = prepare_child(path, block, parent, child)) return e;
    pid_t pid = 0;
    int status = 0;
    if (err e = spawn_and_wait(child, parent, pid, status)) return e;
    s.return_code = decode_status(status, pid);
    restore_saved_vectors(child.psp);
    if ((s.return_code >> 8) != 3) mcb::free_owned_by(child.psp);
    return 0;
}

uint16_t get_return_code()
{
    machine::state &s = machine::st();
    uint16_t rc = s.return_code;
    s.return_code = 0;
    return rc;
}

void terminate(uint8_t code) { machine::end_program(0, code); }

void keep_resident(uint8_t code, uint16_t paragraphs)
{
    machine::state &s = machine::st();
    uint16_t psp = machine::psp();
    uint16_t largest;
    if (paragraphs < psp::paragraphs) paragraphs = psp::paragraphs;
    uint16_t saved = s.current_psp;
    s.current_psp = psp;
    dos::resize(psp, paragraphs, largest);
    s.current_psp = saved;
    s.term_pid = getpid();
    s.term_type = 3;
    machine::keep_own_blocks();
    std::exit(code);
}

} // namespace dos
