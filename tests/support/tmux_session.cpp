// A tmux pane as the real terminal of an end-to-end test.
#include "tmux_session.h"

#include "program_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include "scratch_dir.h"

namespace {

// Runs a program in a pane of a private tmux server, sends it keys and polls until the expected
// state shows. Commands to tmux are shell lines whose output run_text collects, and wait_until
// repeats a check until it holds or this limit passes. tmux_session wraps the program in a script
// that leaves its pid, modes and status as files in dir, which the accessors read. shell_pane
// writes no such files and is watched through its screen text alone.
constexpr auto hang_guard = std::chrono::seconds(30);

// Closes the quotes around each single quote and reopens them, so it's becomes 'it'\''s'. The
// result can be quoted again, once for each shell that will parse it.
std::string quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command's exit status is dropped. A failed popen gives an empty string, the same as a
// command that prints nothing.
std::string run_text(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Checks done() about every 20 ms and returns as soon as it holds. The last call after the
// deadline catches a state reached during the final sleep. done() runs many times, so it must be
// repeatable, and the limit does not interrupt a call in progress.
template <class F>
bool wait_until(F done)
{
    auto until = std::chrono::steady_clock::now() + hang_guard;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

} // namespace

bool tmux_session::available() { return !run_text("command -v tmux").empty(); }

tmux_session::tmux_session(const std::string &command, unsigned columns, unsigned rows,
                           const std::map<std::string, std::string> &env)
{
    dir = make_scratch_dir("tmux-session");
    socket = dir + "/socket";
    std::map<std::string, std::string> vars = env;
    // emplace leaves a TERM from env alone and adds the default only when there is none.
    vars.emplace("TERM", "xterm-256color");
    std::string envs;
    for (const auto &[name, value] : vars) envs += " " + quote(name + "=" + value);
    // The wrapper records the pane's modes around the program, its pid and
    // status, and keeps the pane open for the checks after it.
    std::string script = "stty -g > " + quote(file("stty.before")) + "; echo $$ > " + quote(file("pid")) + "; env -i"
        + envs + " sh -c " + quote("exec " + command) + "; echo $? > " + quote(file("status.tmp")) + "; stty -g > "
        + quote(file("stty.after")) + "; mv " + quote(file("status.tmp")) + " " + quote(file("status")) + "; sleep 600";
    // The pid file names the wrapper; the program runs as its child.
    tmux("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " "
         + quote("sh -c " + quote(script)));
}

tmux_session::~tmux_session()
{
    // The server goes first: the wrapper's sleep would otherwise keep it running while its socket
    // and files are deleted.
    tmux("kill-server");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::string tmux_session::file(const std::string &name) const { return dir + "/" + name; }

std::string tmux_session::tmux(const std::string &args)
{
    // The private socket keeps the session apart from other tmux servers, and the empty
    // configuration file keeps user settings out.
    return run_text("tmux -S " + quote(socket) + " -f /dev/null " + args + " 2>/dev/null");
}

// keys is left unquoted so that the shell splits "Up F1" into two key names. send_text quotes its
// text and uses -l, so "Enter" there is typed as five letters.
void tmux_session::send_keys(const std::string &keys) { tmux("send-keys -t t " + keys); }
void tmux_session::send_text(const std::string &text) { tmux("send-keys -t t -l " + quote(text)); }
void tmux_session::send_bytes(const std::string &hex) { tmux("send-keys -t t -H " + hex); }

std::string tmux_session::capture() { return tmux("capture-pane -p -t t"); }
std::string tmux_session::capture_colours() { return tmux("capture-pane -p -e -t t"); }

bool tmux_session::wait_for(const std::string &text)
{
    return wait_until([&] { return capture().find(text) != std::string::npos; });
}

bool tmux_session::wait_reading()
{
    return wait_until([&] {
        // The pane's terminal is examined from outside with stty. tmux ends the name with a
        // newline, which must go before the name is quoted as a path.
        std::string tty = tmux("display-message -p -t t '#{pane_tty}'");
        while (!tty.empty() && tty.back() == '\n') tty.pop_back();
        return !tty.empty()
            && run_text("stty -a -F " + quote(tty) + " 2>/dev/null").find("-icanon") != std::string::npos;
    });
}

int tmux_session::exit_status()
{
    // The script renames status into place when it is complete, so a file that exists can be read
    // at once.
    if (!wait_until([&] { return std::filesystem::exists(file("status")); })) return -1;
    return std::atoi(slurp(file("status")).c_str());
}

int tmux_session::pid()
{
    int wrapper = 0;
    // The shell creates the pid file before echo fills it. An empty file reads as 0 and the wait
    // goes on.
    wait_until([&] { return (wrapper = std::atoi(slurp(file("pid")).c_str())) > 0; });
    int child = 0;
    // env and the inner sh each exec the next program, so the wrapper's child keeps one pid
    // throughout. Ask while the program runs; later the child is another step of the script, such
    // as its sleep.
    wait_until([&] {
        child = std::atoi(run_text("pgrep -P " + std::to_string(wrapper) + " | head -1").c_str());
        return child > 0;
    });
    return child;
}

std::string tmux_session::stty_before() { return slurp(file("stty.before")); }
std::string tmux_session::stty_after()
{
    // status appears after stty.after has been written, so waiting for it also ensures the modes
    // are complete.
    wait_until([&] { return std::filesystem::exists(file("status")); });
    return slurp(file("stty.after"));
}

shell_pane::shell_pane(const std::string &root, const std::string &side_dir, const std::string &switches)
{
    socket = side_dir + "/tmux";
    // The final sleep holds the pane open after the shell ends, so its last screen can still be
    // captured.
    const std::string inner = "cd '" + root + "' && env -i TERM=xterm TALMORA_DRIVES=C=" + root + " "
        + built_program("command") + (switches.empty() ? "" : " " + switches) + "; echo SHELL-ENDED:$?; sleep 30";
    tmux("new-session -d -x 80 -y 25 \"" + inner + "\"");
}

// Only the server is stopped; side_dir belongs to the caller and stays.
shell_pane::~shell_pane() { tmux("kill-server"); }

std::string shell_pane::tmux(const std::string &args)
{
    return run_text("tmux -S '" + socket + "' -f /dev/null " + args + " 2>/dev/null");
}

std::string shell_pane::screen() { return tmux("capture-pane -p"); }

void shell_pane::type(const std::string &line)
{
    // With -l the word Enter would be typed as letters, so the key needs a second call. line
    // stands between plain single quotes and must not contain one.
    tmux("send-keys -l '" + line + "'");
    tmux("send-keys Enter");
}

void shell_pane::keys(const std::string &keys) { tmux("send-keys " + keys); }

bool shell_pane::wait_for(const std::string &text)
{
    return wait_until([&] { return screen().find(text) != std::string::npos; });
}
