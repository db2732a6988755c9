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

inline bool port_answers(uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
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
            if (getppid() != parent)
                _exit(127);
            int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = ::open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char *> args;
            for (const std::string &a : argv)
                args.push_back(const_cast<char *>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {
            if (port_answers(port))
                return true;
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    void stop()
    {
        if (pid <= 0)
            return;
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
inline bool start_http_server(peer &p, const std::string &dir, const std::string &protocol,
                              const std::string &out)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = free_port();
        if (p.start({"python3", "-m", "http.server", "--bind", "127.0.0.1", "--protocol", protocol,
                     "--directory", dir, std::to_string(port)},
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
        if (p.start({"tinyproxy", "-d", "-c", conf}, port, work_dir + "/tinyproxy.out"))
            return true;
        p.stop();
    }
    return false;
}

// gophernicus serving root, one process per connection under socat. It
// refuses to run as root, so a root caller runs it as nobody; the
// directories from root up to scratch (which the caller made) are opened to
// it, nothing above.
inline bool start_gopher_server(peer &p, const std::string &root, const std::string &scratch,
                                const std::string &out)
{
    for (std::string d = root; d.size() >= scratch.size() && d.compare(0, scratch.size(), scratch) == 0;
         d = d.substr(0, d.rfind('/')))
        ::chmod(d.c_str(), 0755);
    std::string as_nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint16_t port = free_port();
        std::string server = as_nobody + "gophernicus -h 127.0.0.1 -p "
                           + std::to_string(port) + " -r " + root;
        if (p.start({"socat", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                     "EXEC:" + server},
                    port, out))
            return true;
        p.stop();
    }
    return false;
}

}  // namespace real_peers
