// Test helper: a cpp-httplib server on 127.0.0.1 at a free port, run on its own thread
// for the life of the object, and a frame pump that waits for network answers.
//
//   LocalHttpServer srv;
//   srv.server.Get("/x", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
//   srv.start();
//   ... srv.url("/x") ...
//
// Handlers that must answer late wait on `release()` (or their own bound), so that the
// server always stops promptly when the test ends.
#pragma once
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/kestle/Engine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testnet {

// Runs a bound server's listen loop on its own thread. cpp-httplib's stop() does nothing
// until that loop runs, so a stop that came first (a test that ends quickly on a busy
// machine) would leave the loop, and the join, waiting for ever: stop() waits for the
// loop to run, or to have ended by itself, and only then stops it.
class ListenThread {
public:
    ~ListenThread() { stop(); }

    // Starts the loop and waits (bounded) until it accepts connections.
    void start(httplib::Server& server) {
        server_ = &server;
        ended_ = false;
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            ended_ = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended_ && !server_->is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop() {
        if (!thread_.joinable()) return;
        while (!ended_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!ended_) server_->stop();
        thread_.join();
    }

private:
    httplib::Server* server_ = nullptr;
    std::thread thread_;
    std::atomic<bool> ended_{false};
};

class LocalHttpServer {
public:
    httplib::Server server;

    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }

    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        listener_.start(server);
    }

    void stop() {
        release();
        listener_.stop();
    }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    // Lets handlers blocked in waitRelease() return.
    void release() {
        {
            std::lock_guard lk(mu_);
            released_ = true;
        }
        cv_.notify_all();
    }
    // For "late" handlers: blocks until release() or `maxMs`.
    void waitRelease(int maxMs) {
        std::unique_lock lk(mu_);
        cv_.wait_for(lk, std::chrono::milliseconds(maxMs), [this] { return released_; });
    }

    std::atomic<int> hits{0};

private:
    int port_ = 0;
    ListenThread listener_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed at once).
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A one-request server that keeps the raw request text (headers exactly as sent, which
// cpp-httplib does not show for empty values) and answers 200 "ok".
class RawCaptureServer {
public:
    RawCaptureServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        thread_ = std::thread([this] { serveOne(); });
    }
    ~RawCaptureServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The request text once it has been answered, else "".
    std::string request() {
        std::lock_guard lk(mu_);
        return done_ ? text_ : std::string();
    }

private:
    void serveOne() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        timeval tv{2, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string text;
        char buf[4096];
        for (;;) {
            auto head = text.find("\r\n\r\n");
            if (head != std::string::npos) {
                size_t want = 0;
                auto cl = text.find("Content-Length: ");
                if (cl != std::string::npos && cl < head) want = std::stoul(text.substr(cl + 16));
                if (text.size() >= head + 4 + want) break;
            }
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        ::close(c);
        std::lock_guard lk(mu_);
        text_ = std::move(text);
        done_ = true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::string text_;
    bool done_ = false;
};

// Steps `engine` on a fixed 1/60 s clock until `done()` or `maxSeconds` of real time.
// `wait` (optional) blocks briefly on network activity between frames.
inline bool pumpUntil(kestle::Engine& engine, const std::function<bool()>& done, double maxSeconds = 5.0,
                      const std::function<void()>& wait = {}) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.step(1.0f / 60.0f);
        if (wait) wait();
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testnet
