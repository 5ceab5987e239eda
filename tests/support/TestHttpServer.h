// A small threaded HTTP/1.1 server for tests: serves files of a folder on 127.0.0.1 at an
// ephemeral port, one request per connection. It can be told to corrupt a file (same length,
// other bytes), to answer 404 for a file, to wait before answering, to answer other bytes than the
// file's, or to send bytes without end (no Content-Length) until the client hangs up.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class TestHttpServer {
public:
    explicit TestHttpServer(std::filesystem::path docroot) : docroot_(std::move(docroot)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listen_ < 0) {
            throw std::runtime_error("socket failed");
        }
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below tells which one it was.
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 64) != 0) {
            ::close(listen_);
            // A destructor does not run for an object whose constructor throws, hence the close by
            // hand before this.
            throw std::runtime_error("bind/listen on 127.0.0.1 failed");
        }
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last because the thread uses members declared after acceptor_, such as mutex_.
        // In the initializer list it could run before they exist.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() {
        stop_ = true;
        // Once the acceptor has ended, no further connection thread can be added to the list taken
        // below.
        acceptor_.join();
        ::close(listen_);
        std::vector<std::thread> conns;
        {
            // The threads are moved out under the lock but joined without it: Serve takes mutex_
            // itself, so joining while holding it could wait forever.
            std::lock_guard lock(mutex_);
            conns.swap(connections_);
        }
        for (auto& t : conns) {
            t.join();
        }
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Paths are URL paths without the query, e.g. "/DefaultPackage/v2/manifest.json".
    void Corrupt(const std::string& path) {
        std::lock_guard lock(mutex_);
        corrupt_.insert(path);
    }
    void NotFound(const std::string& path) {
        std::lock_guard lock(mutex_);
        notFound_.insert(path);
    }
    // Waits before answering `path` ("" = every request).
    void Delay(const std::string& path, int ms) {
        std::lock_guard lock(mutex_);
        delayMs_[path] = ms;
    }
    // Answers `path` with `body` (with its Content-Length) instead of the file.
    void Answer(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(body);
    }
    // Answers `path` with bytes that never end, without a Content-Length.
    void Endless(const std::string& path) {
        std::lock_guard lock(mutex_);
        endless_.insert(path);
    }
    // Bytes the endless answers have sent so far.
    long long EndlessBytesSent() const { return endlessSent_.load(); }
    // Request targets as received (with their query strings), in arrival order.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int CountRequests(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& r : requests_) {
            n += r.substr(0, r.find('?')) == path ? 1 : 0;
        }
        return n;
    }

    // A loopback port on which nobody listens: connecting to it is refused.
    static int UnusedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // A blocking accept would not notice stop_; with this timeout the flag is looked at
            // about every 20 ms.
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) {
                continue;
            }
            std::lock_guard lock(mutex_);
            // The thread closes its socket after whichever return Serve takes. Finished threads
            // stay in the list until the destructor joins them.
            connections_.emplace_back([this, fd] {
                Serve(fd);
                ::close(fd);
            });
        }
    }

    void Serve(int fd) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                return;
            }
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos || request.compare(0, sp1, "GET") != 0) {
            Send(fd, "400 Bad Request", "");
            return;
        }
        const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string path = target.substr(0, target.find('?'));
        int delay = 0;
        bool corrupt = false, missing = false, endless = false;
        std::optional<std::string> answer;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(target);
            if (auto it = delayMs_.find(path); it != delayMs_.end()) {
                delay = it->second;
            } else if (auto all = delayMs_.find(""); all != delayMs_.end()) {
                delay = all->second;
            }
            corrupt = corrupt_.count(path) > 0;
            missing = notFound_.count(path) > 0;
            endless = endless_.count(path) > 0;
            if (auto it = answers_.find(path); it != answers_.end()) {
                answer = it->second;
            }
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        while (std::chrono::steady_clock::now() < until && !stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (stop_) {
            return;
        }
        if (endless) {
            SendEndless(fd);
            return;
        }
        if (answer) {
            Send(fd, "200 OK", *answer);
            return;
        }
        const std::filesystem::path file = docroot_ / std::filesystem::path(path).relative_path();
        std::error_code ec;
        if (missing || path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, ec)) {
            Send(fd, "404 Not Found", "not found\n");
            return;
        }
        std::ifstream in(file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (corrupt && !body.empty()) {
            body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5a);
        }
        Send(fd, "200 OK", body);
    }

    static void Send(int fd, const std::string& status, const std::string& body) {
        std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + body;
        size_t sent = 0;
        // send may take only part of the data, so the loop continues from there. MSG_NOSIGNAL
        // turns a client that hung up into an error return, not a signal that kills the process.
        while (sent < out.size()) {
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    void SendEndless(int fd) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                 "Connection: close\r\n\r\n";
        if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) <= 0) {
            return;
        }
        const std::string chunk(16384, 'x');
        while (!stop_) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return; // the client hung up
            }
            endlessSent_ += n;
        }
    }

    std::filesystem::path docroot_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> requests_;
    std::set<std::string> corrupt_;
    std::set<std::string> notFound_;
    std::map<std::string, int> delayMs_;
    std::map<std::string, std::string> answers_;
    std::set<std::string> endless_;
    std::atomic<long long> endlessSent_{0};
};

} // namespace TestSupport
