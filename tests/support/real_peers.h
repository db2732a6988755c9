// Real network peers for the download tests and benchmarks, each started
// on 127.0.0.1 at a free port and stopped with its whole process group:
// the Python HTTP server (HTTP/1.0 or HTTP/1.1), tinyproxy allowing only
// 127.0.0.1, and gophernicus run as nobody under socat.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace real_peers {

// A port that was free a moment ago.
inline uint16_t free_port()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Whether process pid holds a socket listening on the port. A port that
// merely answers may be another test's server, started on the same free
// port a moment earlier (then ours fails to bind and exits).
inline bool listens_at(pid_t pid, uint16_t port)
{
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line); // the heading
    std::vector<std::string> sockets;
    while (std::getline(tcp, line)) {
        std::istringstream f(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        f >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        size_t colon = local.find(':');
        if (state == "0A" && colon != std::string::npos && std::strtoul(local.c_str() + colon + 1, nullptr, 16) == port)
            sockets.push_back("socket:[" + inode + "]");
    }
    if (sockets.empty()) return false;
    std::error_code ec;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
        for (const std::string &s : sockets)
            if (target == s) return true;
    }
    return false;
}

// One running peer. Its output goes to out_path.
struct peer {
    pid_t pid = -1;
    uint16_t port = 0;
    std::string out_path;

    peer() = default;
    peer(const peer &) = delete;
    peer &operator=(const peer &) = delete;
    ~peer() { stop(); }

    // Starts argv in a process group of its own, ended when this process ends.
    bool start(const std::vector<std::string> &argv, uint16_t listen_port, const std::string &out)
    {
        out_path = out;
        port = listen_port;
        pid_t parent = getpid();
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = ::open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char *> args;
            for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        // However slow the start, the peer listens or exits; the time-out
        // only guards against a hang.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < give_up) {
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            if (listens_at(pid, port)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    void stop()
    {
        if (pid <= 0) return;
        ::kill(-pid, SIGTERM);
        int status;
        waitpid(pid, &status, 0);
        pid = -1;
    }

    std::string output() const
    {
        std::ifstream in(out_path);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// python3 -m http.server serving dir; protocol "HTTP/1.0" or "HTTP/1.1".
inline bool start_http_server(peer &p, const std::string &dir, const std::string &protocol, const std::string &out)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = free_port();
        if (p.start({"python3", "-m", "http.server", "--bind", "127.0.0.1", "--protocol", protocol, "--directory", dir,
                     std::to_string(port)},
                    port, out))
            return true;
        p.stop();
    }
    return false;
}

// tinyproxy listening on and allowing 127.0.0.1 only; its log is work_dir/tinyproxy.log.
inline bool start_http_proxy(peer &p, const std::string &work_dir)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = free_port();
        std::string conf = work_dir + "/tinyproxy.conf";
        std::ofstream(conf) << "Port " << port << "\nListen 127.0.0.1\nAllow 127.0.0.1\nMaxClients 16\n"
                            << "LogFile \"" << work_dir << "/tinyproxy.log\"\nLogLevel Info\n";
        if (p.start({"tinyproxy", "-d", "-c", conf}, port, work_dir + "/tinyproxy.out")) return true;
        p.stop();
    }
    return false;
}

// Where the program name is found: in PATH, else in the system directories
// a user's PATH may lack (Debian puts gophernicus in /usr/sbin).
inline std::string program_path(const std::string &name)
{
    const char *env = std::getenv("PATH");
    std::string dirs = std::string(env ? env : "") + ":/usr/sbin:/sbin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        std::string path = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
        at = end + 1;
    }
    return name;
}

// gophernicus serving root, one process per connection under socat. It
// refuses to run as root, so a root caller runs it as nobody; the
// directories from root up to scratch (which the caller made) are opened to
// it, nothing above.
inline bool start_gopher_server(peer &p, const std::string &root, const std::string &scratch, const std::string &out)
{
    for (std::string d = root; d.size() >= scratch.size() && d.compare(0, scratch.size(), scratch) == 0;
         d = d.substr(0, d.rfind('/')))
        ::chmod(d.c_str(), 0755);
    std::string as_nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = free_port();
        std::string server =
            as_nobody + program_path("gophernicus") + " -h 127.0.0.1 -p " + std::to_string(port) + " -r " + root;
        if (p.start(
                {"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork", "EXEC:" + server},
                port, out))
            return true;
        p.stop();
    }
    return false;
}

} // namespace real_peers
