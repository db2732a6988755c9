// A scripted loopback server for the download tests: it accepts
// connections on 127.0.0.1 at a free port, records each request and answers
// with a canned reply.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

struct download_peer {
    // What one connection gets: the reply bytes, then each of the trickle
    // parts after a pause of trickle_ms, then (stall) silence until the
    // client goes away, or the close.
    struct answer {
        std::string reply;
        bool stall = false;
        std::vector<std::string> trickle = {};
        int trickle_ms = 0;
    };

    int fd = -1;
    uint16_t port = 0;
    std::vector<std::string> requests;
    std::thread worker;

    explicit download_peer(std::vector<answer> answers)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        worker = std::thread([this, answers] { serve(answers); });
    }

    ~download_peer() { stop(); }

    // Waits until every scripted connection has been served.
    void stop()
    {
        if (worker.joinable()) worker.join();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port) + "/" + path; }

private:
    void serve(const std::vector<answer> &answers)
    {
        for (const answer &a : answers) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) return; // the client never came
            int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            requests.push_back(read_request(c));
            send_all(c, a.reply);
            for (const std::string &part : a.trickle) {
                std::this_thread::sleep_for(std::chrono::milliseconds(a.trickle_ms));
                send_all(c, part);
            }
            if (a.stall) wait_for_client_to_leave(c);
            ::close(c);
        }
    }

    // Up to the blank line of an HTTP request, or the line of a gopher one.
    static std::string read_request(int c)
    {
        std::string got;
        char ch;
        while (::recv(c, &ch, 1, 0) == 1) {
            got += ch;
            bool http = got.compare(0, 4, "GET ") == 0;
            if (http ? got.ends_with("\r\n\r\n") : got.ends_with("\r\n")) break;
        }
        return got;
    }

    static void send_all(int c, const std::string &data)
    {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::send(c, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    static void wait_for_client_to_leave(int c)
    {
        char buf[256];
        pollfd p{c, POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0 && ::recv(c, buf, sizeof buf, 0) > 0) {}
    }
};
